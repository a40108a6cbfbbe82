// qv_room_load: a load generator for the room server, in a process of its own. It opens
// N clients in pairs, puts each pair in a room, and streams picture-sized state updates
// both ways while measuring the relay latency; every client also sends numbered reliable
// calls, which must all arrive, in order. Prints one JSON line.
//
// With --role host|guest --room NAME it runs one client of a pair (the fault script puts
// each in a network namespace of its own) and also reports how long it took to hear that
// the other side is gone. With --role hoard it holds as many server slots as it can from
// one socket, never greeting, while a player joins.
#include <poll.h>
#include <sys/resource.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <enet/enet.h>

#include "engine/net/RoomClient.h"

using namespace qv;
using namespace qv::net;
using Clock = std::chrono::steady_clock;

namespace {

struct Args {
    std::string host = "127.0.0.1";
    int port = 8471;
    int clients = 2;
    double seconds = 10;
    double rate = 10;     // updates and calls a second, each way
    size_t bytes = 2500;  // a 60 x 80 JPEG
    int threads = 4;
    std::string role;  // "", "host" or "guest"
    std::string room = "fault";
    int timeoutMs = 3500;
};

// Time in nanoseconds on the steady clock. A latency is the receiver's reading minus the one the
// sender put in the stamp, so both ends must read the same clock. Clients in one process do; two
// --role processes need to run on one machine.
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

double UnixNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One client and its tallies. After its worker starts, Drive and Handle do the work on it; main
// sums the counters once the workers are joined.
struct Player {
    std::unique_ptr<RoomClient> client;
    int index = 0;
    bool host = false;
    std::string room;
    int view = 0;
    // Due time of the next update, in NowNs() time. It moves on by whole periods.
    int64_t nextSend = 0;
    // Doubles as the sequence number put in the next state and the next call.
    int32_t sentCalls = 0;
    int32_t expectCall = 0;  // next call number due from the partner
    // missing counts the numbers jumped over, outOfOrder the calls whose number was lower than
    // expected.
    uint64_t statesIn = 0, callsIn = 0, outOfOrder = 0, missing = 0;
    bool requested = false;  // create or join sent
    // Atomic because main polls it while the worker sets it.
    std::atomic<bool> partnerSeen{false};
    // Earliest NowNs() time for the next create or join; 0 means at once.
    int64_t retryAt = 0;
    bool partnerGone = false, disconnected = false;
    // Zero means the partner is still there. The first sign of a loss sets it and later ones leave
    // it alone.
    int64_t goneAtNs = 0;
    double goneAtUnix = 0;  // wall clock, for the fault script to compare with its cut
    std::string lastError;
};

// How main and the workers talk. Main raises create, streaming and stop in that order; the workers
// raise the counts that main waits on.
struct Shared {
    std::atomic<int> inLobby{0}, hostsIn{0}, guestsIn{0}, failures{0};
    // Number of rooms the guests wait for. Main stores it before create, because a guest compares
    // hostsIn with it as soon as create is set.
    std::atomic<int> pairs{0};
    std::atomic<bool> create{false}, streaming{false}, stop{false};
};

// Latencies gathered by one worker. Each worker has its own, so adding to it needs no lock.
struct Samples {
    std::vector<float> stateMs, callMs;
};

// Builds a payload: 8 bytes of time, 4 bytes of sequence number, then filler up to size. 2500
// bytes are 12 of header and 2488 of filler; a smaller size than 12 is raised to 12 so that the
// header fits. ReadStamp must use the same layout.
std::string Stamp(int64_t ns, int32_t seq, size_t size) {
    std::string s(std::max<size_t>(size, 12), 'q');
    std::memcpy(s.data(), &ns, 8);
    std::memcpy(s.data() + 8, &seq, 4);
    return s;
}

// Undoes Stamp. A payload too short for the header returns false and leaves ns and seq as they
// were.
bool ReadStamp(const std::string& s, int64_t& ns, int32_t& seq) {
    if (s.size() < 12) return false;
    std::memcpy(&ns, s.data(), 8);
    std::memcpy(&seq, s.data() + 8, 4);
    return true;
}

// Turns one polled event into counters and flags. Drive calls it on the worker that owns p, so out
// needs no lock.
void Handle(Player& p, const NetEvent& e, Samples& out, const Args& a, Shared& shared) {
    switch (e.type) {
        case NetEventType::ConnectedToLobby:
            ++shared.inLobby;
            break;
        // requested stays set, so a failed create is not tried again; main's wait for the hosts
        // then runs out and its error line carries this text.
        case NetEventType::ConnectFailed:
        case NetEventType::CreateRoomFailed:
            p.lastError = e.text;
            ++shared.failures;
            break;
        case NetEventType::JoinRoomFailed:
            // The host's room may not be there yet: try again shortly.
            p.lastError = e.text;
            // Clearing requested reopens the gate in Drive, which lets the join through again once
            // 200 ms have passed.
            p.requested = false;
            p.retryAt = NowNs() + 200'000'000;
            break;
        case NetEventType::Disconnected:
            p.disconnected = true;
            p.lastError = e.text;
            if (!p.goneAtNs) p.goneAtNs = NowNs(), p.goneAtUnix = UnixNow();
            break;
        case NetEventType::PlayerJoined:
            p.partnerSeen = true;
            break;
        case NetEventType::JoinedRoom:
            // Whoever enters second finds the partner already inside, so the player count has to
            // stand in for a PlayerJoined event.
            if (p.client->playerCount() >= 2) p.partnerSeen = true;
            // SendState addresses its updates to this view, so the object is made on entering the
            // room, before the first update.
            p.view = p.client->CreateObject("PreSyncServer", {}, {});
            if (p.host)
                ++shared.hostsIn;
            else
                ++shared.guestsIn;
            break;
        case NetEventType::OtherPlayerLeft:
            p.partnerGone = true;
            if (!p.goneAtNs) p.goneAtNs = NowNs(), p.goneAtUnix = UnixNow();
            break;
        case NetEventType::State: {
            int64_t ns = 0;
            int32_t seq = 0;
            if (!ReadStamp(e.data, ns, seq)) break;
            ++p.statesIn;
            // Nanoseconds over 1e6 are milliseconds. A state that lands after streaming ends is
            // still counted but gives no latency sample.
            if (shared.streaming) out.stateMs.push_back(static_cast<float>((NowNs() - ns) / 1e6));
            break;
        }
        case NetEventType::Call: {
            auto text = std::get_if<std::string>(&e.arg);
            int64_t ns = 0;
            int32_t seq = 0;
            if (!text || !ReadStamp(*text, ns, seq)) break;
            ++p.callsIn;
            // Expecting 5 and getting 8 adds 3 to missing, and the next number due is 9. If 6 then
            // arrives it counts as out of order and 7 is due next. Calls lost at the very end
            // leave no gap here; they show as calls_sent above calls_received.
            if (seq != p.expectCall) {
                if (seq > p.expectCall)
                    p.missing += seq - p.expectCall;
                else
                    ++p.outOfOrder;
            }
            p.expectCall = seq + 1;
            if (shared.streaming) out.callMs.push_back(static_cast<float>((NowNs() - ns) / 1e6));
            break;
        }
        default:
            break;
    }
    (void)a;
}

void Drive(std::vector<Player*> mine, const Args& a, Shared& shared, Samples& out) {
    const int64_t period = static_cast<int64_t>(1e9 / a.rate);
    std::mt19937 rng(static_cast<unsigned>(mine.empty() ? 0 : mine[0]->index));
    for (Player* p : mine)
        p->nextSend = NowNs() + std::uniform_int_distribution<int64_t>(0, period)(rng);
    // Waits on the clients' sockets; a client is serviced when its socket has data, and
    // every client every 50 ms for ENet's resends and pings.
    std::vector<pollfd> fds(mine.size());
    int64_t nextSweep = 0;
    while (!shared.stop) {
        int64_t now = NowNs();
        bool sweep = now >= nextSweep;
        if (sweep) nextSweep = now + 50'000'000;
        for (size_t i = 0; i < mine.size(); ++i) {
            Player* p = mine[i];
            if (sweep || (fds[i].revents & POLLIN)) p->client->Service(0);
            for (const NetEvent& e : p->client->Poll()) Handle(*p, e, out, a, shared);
            // Hosts create their rooms, then guests join them; only this thread touches
            // these clients.
            if (shared.create && !p->requested && now >= p->retryAt && p->client->insideLobby() &&
                (p->host || shared.hostsIn.load() >= shared.pairs.load())) {
                p->requested =
                    p->host ? p->client->CreateRoom(p->room, 2) : p->client->JoinRoom(p->room);
            }
            if (shared.streaming && p->client->inRoom() && now >= p->nextSend) {
                // A late sweep sends once, not a burst to catch up.
                p->nextSend = std::max(p->nextSend + period, now);
                p->client->SendState(p->view, Stamp(now, p->sentCalls, a.bytes));
                p->client->Call(1, "Seq", CallTarget::Others, Stamp(now, p->sentCalls, 12));
                ++p->sentCalls;
            }
        }
        for (size_t i = 0; i < mine.size(); ++i)
            fds[i] = {mine[i]->client->socketHandle(), POLLIN, 0};
        poll(fds.data(), fds.size(), 1);
    }
}

// Value at index q * size, capped at the last one: 100 samples at 0.5 give index 50, 50 samples at
// 0.99 give 49. nth_element sorts only as far as needed and reorders v. No samples give 0.
float Percentile(std::vector<float>& v, double q) {
    if (v.empty()) return 0;
    size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// Tests pred every 10 ms on the calling thread. It is tested before the deadline, so a condition
// that already holds succeeds at once.
bool WaitFor(const std::function<bool()>& pred, double seconds) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool ParseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        if (i + 1 >= argc) return false;
        std::string v = argv[++i];
        if (k == "--server") {
            size_t c = v.rfind(':');
            if (c == std::string::npos) return false;
            a.host = v.substr(0, c);
            a.port = std::atoi(v.c_str() + c + 1);
        } else if (k == "--clients")
            a.clients = std::max(2, std::atoi(v.c_str()) / 2 * 2);
        else if (k == "--seconds")
            a.seconds = std::atof(v.c_str());
        else if (k == "--rate")
            a.rate = std::max(0.1, std::atof(v.c_str()));
        else if (k == "--bytes")
            a.bytes = static_cast<size_t>(std::max(12, std::atoi(v.c_str())));
        else if (k == "--threads")
            a.threads = std::max(1, std::atoi(v.c_str()));
        else if (k == "--role")
            a.role = v;
        else if (k == "--room")
            a.room = v;
        else if (k == "--timeout-ms")
            a.timeoutMs = std::atoi(v.c_str());
        else
            return false;
    }
    return a.role.empty() || a.role == "host" || a.role == "guest" || a.role == "hoard" ||
           a.role == "probe";
}

// One UDP socket opens `a.clients` ENet peers and never greets, as a slot hoarder would;
// meanwhile a player from another address joins and makes a room.
int Hoard(const Args& a) {
    if (enet_initialize() != 0) return 1;
    ENetAddress local{}, server{};
    enet_address_set_host_ip(&local, "127.3.0.1");
    if (enet_address_set_host(&server, a.host.c_str()) != 0) return 1;
    server.port = static_cast<enet_uint16>(a.port);
    size_t n = static_cast<size_t>(std::min(a.clients, 4095));
    ENetHost* hoarder = enet_host_create(a.host.starts_with("127.") ? &local : nullptr, n, 2, 0, 0);
    if (!hoarder) return 1;
    for (size_t i = 0; i < n; ++i) enet_host_connect(hoarder, &server, 2, 0);
    RoomClient player;
    auto t0 = Clock::now();
    double joinedMs = -1;
    bool asked = false, started = false;
    int heldMax = 0, held = 0;
    std::string error;
    while (std::chrono::duration<double>(Clock::now() - t0).count() < a.seconds) {
        ENetEvent e;
        while (enet_host_service(hoarder, &e, 1) > 0)
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        held = 0;
        for (size_t i = 0; i < hoarder->peerCount; ++i)
            held += hoarder->peers[i].state == ENET_PEER_STATE_CONNECTED;
        heldMax = std::max(heldMax, held);
        double t = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!started && t > 0.5) {
            started = true;
            player.Connect(a.host, a.port, "v1.0", "player");
        }
        for (const NetEvent& ev : player.Poll()) {
            if (ev.type == NetEventType::ConnectedToLobby && !asked)
                asked = player.CreateRoom("", 2);
            if (ev.type == NetEventType::JoinedRoom && joinedMs < 0) joinedMs = (t - 0.5) * 1000;
            if (ev.type == NetEventType::ConnectFailed || ev.type == NetEventType::CreateRoomFailed)
                error = ev.text;
        }
    }
    enet_host_destroy(hoarder);
    std::printf(
        "{\"role\":\"hoard\",\"peers_tried\":%zu,\"peers_held_max\":%d,\"peers_held_at_end\":%d,"
        "\"player_join_ms\":%.1f,\"player_error\":\"%s\"}\n",
        n, heldMax, held, joinedMs, error.c_str());
    return joinedMs >= 0 ? 0 : 1;
}

// Tries to make one room and prints the answer: "created" or the server's reason.
int Probe(const Args& a) {
    RoomClient client;
    client.Connect(a.host, a.port, "v1.0", "probe");
    std::string answer = "no answer";
    auto until = Clock::now() + std::chrono::seconds(10);
    bool asked = false, done = false;
    while (!done && Clock::now() < until) {
        for (const NetEvent& e : client.Poll()) {
            if (e.type == NetEventType::ConnectedToLobby) asked = client.CreateRoom(a.room, 2);
            if (e.type == NetEventType::JoinedRoom) answer = "created", done = true;
            if (e.type == NetEventType::CreateRoomFailed || e.type == NetEventType::ConnectFailed)
                answer = e.text, done = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::printf("{\"role\":\"probe\",\"asked\":%s,\"last_error\":\"%s\"}\n",
                asked ? "true" : "false", answer.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!ParseArgs(argc, argv, a)) {
        std::fprintf(
            stderr,
            "usage: qv_room_load [--server HOST:PORT] [--clients N] [--seconds S] [--rate R]\n"
            "                    [--bytes B] [--threads T] [--role host|guest --room NAME]\n"
            "                    [--role hoard --clients N] [--role probe --room NAME]\n"
            "                    [--timeout-ms MS]\n");
        return 2;
    }
    if (a.role == "hoard") return Hoard(a);
    if (a.role == "probe") return Probe(a);
    // One UDP socket per client.
    rlimit lim{};
    getrlimit(RLIMIT_NOFILE, &lim);
    lim.rlim_cur = lim.rlim_max;
    setrlimit(RLIMIT_NOFILE, &lim);

    bool single = !a.role.empty();
    int count = single ? 1 : a.clients;
    std::vector<std::unique_ptr<Player>> players;
    RoomClientSettings settings;
    settings.ownThread = false;
    settings.roomListIntervalMs = 0;
    settings.timeoutMs = a.timeoutMs;
    settings.connectTimeoutMs = 20000;
    for (int i = 0; i < count; ++i) {
        auto p = std::make_unique<Player>();
        p->index = i;
        p->host = single ? a.role == "host" : i % 2 == 0;
        p->room =
            single ? a.room : "load-" + std::to_string(getpid()) + "-" + std::to_string(i / 2);
        // 16 clients an address on a 127.N.0.0/16 of this process's own (two generators may
        // share a server), well inside the server's per-address share.
        if (!single && a.host.starts_with("127."))
            settings.localAddress = "127." + std::to_string(1 + getpid() % 250) + "." +
                                    std::to_string(i / 16 / 250) + "." +
                                    std::to_string(i / 16 % 250 + 1);
        p->client = std::make_unique<RoomClient>(settings);
        p->client->Connect(a.host, a.port, "v1.0", "load" + std::to_string(i));
        players.push_back(std::move(p));
    }
    Shared shared;
    int threads = single ? 1 : std::min(a.threads, count);
    std::vector<Samples> samples(static_cast<size_t>(threads));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        std::vector<Player*> mine;
        for (int i = t; i < count; i += threads)
            mine.push_back(players[static_cast<size_t>(i)].get());
        workers.emplace_back(Drive, mine, std::cref(a), std::ref(shared),
                             std::ref(samples[static_cast<size_t>(t)]));
    }
    auto fail = [&](const char* what) {
        shared.stop = true;
        for (auto& w : workers) w.join();
        std::string why;
        for (auto& p : players)
            if (!p->lastError.empty()) why = p->lastError;
        std::printf(
            "{\"error\":\"%s\",\"in_lobby\":%d,\"hosts_in\":%d,\"guests_in\":%d,\"last_error\":\"%"
            "s\"}\n",
            what, shared.inLobby.load(), shared.hostsIn.load(), shared.guestsIn.load(),
            why.c_str());
        return 1;
    };
    auto start = Clock::now();
    if (!WaitFor([&] { return shared.inLobby.load() >= count; }, 60)) return fail("connect");
    int pairs = single ? (a.role == "host" ? 1 : 0) : count / 2;
    shared.pairs = pairs;
    shared.create = true;
    if (!WaitFor([&] { return shared.hostsIn.load() >= pairs; }, 60)) return fail("create");
    if (!WaitFor([&] { return shared.guestsIn.load() >= (single ? (a.role == "guest") : pairs); },
                 60))
        return fail("join");
    if (single) {
        // Wait until the partner is there too, so both sides stream.
        WaitFor([&] { return players[0]->partnerSeen.load(); }, 60);
    }
    double setup = std::chrono::duration<double>(Clock::now() - start).count();
    shared.streaming = true;
    auto t0 = Clock::now();
    // In the fault run the link is changed by the script while this streams; the run
    // ends early once the other side is known to be gone.
    while (std::chrono::duration<double>(Clock::now() - t0).count() < a.seconds) {
        if (single && (players[0]->partnerGone || players[0]->disconnected)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    shared.streaming = false;
    double streamed = std::chrono::duration<double>(Clock::now() - t0).count();
    // Let the last calls land before counting.
    std::this_thread::sleep_for(std::chrono::milliseconds(single ? 0 : 1000));
    shared.stop = true;
    for (auto& w : workers) w.join();

    Samples all;
    for (Samples& s : samples) {
        all.stateMs.insert(all.stateMs.end(), s.stateMs.begin(), s.stateMs.end());
        all.callMs.insert(all.callMs.end(), s.callMs.begin(), s.callMs.end());
    }
    uint64_t sent = 0, callsIn = 0, statesIn = 0, missing = 0, disorder = 0, gone = 0, cut = 0;
    for (auto& p : players) {
        sent += static_cast<uint64_t>(p->sentCalls);
        callsIn += p->callsIn;
        statesIn += p->statesIn;
        missing += p->missing;
        disorder += p->outOfOrder;
        gone += p->partnerGone;
        cut += p->disconnected;
    }
    std::printf(
        "{\"clients\":%d,\"rooms\":%d,\"setup_s\":%.2f,\"streamed_s\":%.2f,\"rate\":%.1f,"
        "\"bytes\":%zu,\"calls_sent\":%llu,\"calls_received\":%llu,\"calls_missing\":%llu,"
        "\"calls_out_of_order\":%llu,\"states_received\":%llu,"
        "\"state_p50_ms\":%.2f,\"state_p99_ms\":%.2f,\"state_max_ms\":%.2f,"
        "\"call_p50_ms\":%.2f,\"call_p99_ms\":%.2f,\"partner_left\":%llu,\"disconnected\":%llu",
        count, pairs, setup, streamed, a.rate, a.bytes, (unsigned long long)sent,
        (unsigned long long)callsIn, (unsigned long long)missing, (unsigned long long)disorder,
        (unsigned long long)statesIn, Percentile(all.stateMs, 0.5), Percentile(all.stateMs, 0.99),
        all.stateMs.empty() ? 0.f : *std::max_element(all.stateMs.begin(), all.stateMs.end()),
        Percentile(all.callMs, 0.5), Percentile(all.callMs, 0.99), (unsigned long long)gone,
        (unsigned long long)cut);
    if (single) {
        const Player& p = *players[0];
        std::printf(
            ",\"role\":\"%s\",\"gone_unix\":%.3f,\"gone_after_stream_s\":%.2f,\"last_error\":\"%"
            "s\"",
            a.role.c_str(), p.goneAtUnix,
            p.goneAtNs ? (p.goneAtNs - std::chrono::duration_cast<std::chrono::nanoseconds>(
                                           t0.time_since_epoch())
                                           .count()) /
                             1e9
                       : -1.0,
            p.lastError.c_str());
    }
    std::printf("}\n");
    return 0;
}

// qv_link_shaper: a UDP relay that plays a bad network between room clients and the
// room server, for kernels without tc netem. Every datagram is held for --delay-ms and
// dropped with --loss-percent, both ways; SIGUSR1 cuts the link (everything dropped) and
// SIGUSR2 mends it. Runs until SIGTERM.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Handlers may interrupt the loop at any point, so they only set flags of the type the language
// allows for this; the loop reads them on each pass.
volatile sig_atomic_t gCut = 0, gStop = 0;

using Clock = std::chrono::steady_clock;

// One held packet: when to send it, from which socket and to whom. The bytes are its own copy,
// since the receive buffer is reused at once.
struct Datagram {
    Clock::time_point due;
    int fd;
    sockaddr_in to;
    std::string bytes;
};

bool ParseAddress(const std::string& s, sockaddr_in& a) {
    // Splits at the last colon. Text without one fails, as does a host part that isn't a numeric
    // IPv4 address; names aren't looked up.
    size_t c = s.rfind(':');
    if (c == std::string::npos) return false;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(std::atoi(s.c_str() + c + 1)));
    return inet_pton(AF_INET, s.substr(0, c).c_str(), &a.sin_addr) == 1;
}

uint64_t Key(const sockaddr_in& a) {
    // The 32-bit address sits above the 16-bit port, so two clients never share a key. Both stay
    // in network byte order, which is fine for a lookup.
    return (static_cast<uint64_t>(a.sin_addr.s_addr) << 16) | a.sin_port;
}

}  // namespace

int main(int argc, char** argv) {
    std::string listen, server;
    int delayMs = 0;
    double loss = 0;
    // Options come in pairs of name and value. A lone last argument and unknown names are ignored;
    // a loss of 5 becomes 0.05.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--listen")
            listen = v;
        else if (k == "--server")
            server = v;
        else if (k == "--delay-ms")
            delayMs = std::atoi(v.c_str());
        else if (k == "--loss-percent")
            loss = std::atof(v.c_str()) / 100.0;
    }
    sockaddr_in listenAddr{}, serverAddr{};
    if (!ParseAddress(listen, listenAddr) || !ParseAddress(server, serverAddr)) {
        std::fprintf(stderr,
                     "usage: qv_link_shaper --listen IP:PORT --server IP:PORT "
                     "[--delay-ms N] [--loss-percent P]\n");
        return 2;
    }
    signal(SIGUSR1, [](int) { gCut = 1; });
    signal(SIGUSR2, [](int) { gCut = 0; });
    signal(SIGTERM, [](int) { gStop = 1; });
    signal(SIGINT, [](int) { gStop = 1; });

    int front = socket(AF_INET, SOCK_DGRAM, 0);
    if (bind(front, reinterpret_cast<sockaddr*>(&listenAddr), sizeof listenAddr) != 0) {
        std::perror("qv_link_shaper: bind");
        return 1;
    }
    // One upstream socket per client, so the server sees each client apart.
    std::map<uint64_t, int> upstream;
    // The reverse of upstream: from a client's socket back to the address that replies must reach.
    std::map<int, sockaddr_in> clientOf;
    std::deque<Datagram> queue;  // due times only grow: the delay is fixed
    // The fixed seed repeats the same sequence of loss rolls in each run.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> roll(0, 1);
    char buf[65536];

    while (!gStop) {
        // Rebuilt on each pass because a new client adds a socket.
        std::vector<pollfd> fds{{front, POLLIN, 0}};
        for (auto& [fd, c] : clientOf) fds.push_back({fd, POLLIN, 0});
        int wait = 50;
        if (!queue.empty()) {
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(queue.front().due -
                                                                            Clock::now())
                          .count();
            // Sleeps until the oldest packet is due, but between 0 and 50 ms: due in 120 ms waits
            // 50, already late waits 0. The cap also bounds how long a stop signal can go
            // unnoticed.
            wait = static_cast<int>(std::max<long long>(0, std::min<long long>(ms, 50)));
        }
        poll(fds.data(), fds.size(), wait);
        // One timestamp serves both queueing and release, so with no delay a packet leaves in the
        // pass it arrived in.
        auto now = Clock::now();
        auto take = [&](int fd, const sockaddr_in& to, const char* data, ssize_t n) {
            // Loss is decided on arrival, so packets queued before a cut still go out. The roll is
            // below 1 and at least 0: a loss of 0 drops none, a loss of 1 drops all.
            if (gCut || roll(rng) < loss) return;
            queue.push_back({now + std::chrono::milliseconds(delayMs), fd, to,
                             std::string(data, static_cast<size_t>(n))});
        };
        for (const pollfd& p : fds) {
            if (!(p.revents & POLLIN)) continue;
            sockaddr_in from{};
            socklen_t len = sizeof from;
            ssize_t n =
                recvfrom(p.fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0) continue;
            if (p.fd == front) {
                // The lookup inserts 0 for an unknown client, which marks that its socket must
                // still be created.
                int& up = upstream[Key(from)];
                if (up == 0) {
                    up = socket(AF_INET, SOCK_DGRAM, 0);
                    clientOf[up] = from;
                }
                take(up, serverAddr, buf, n);
            } else {
                // Replies leave through the listening socket, so the client sees them come from
                // the address it sent to.
                take(front, clientOf[p.fd], buf, n);
            }
        }
        // Checking only the front is enough because the queue is in order of due time.
        while (!queue.empty() && queue.front().due <= now) {
            Datagram& d = queue.front();
            sendto(d.fd, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<sockaddr*>(&d.to),
                   sizeof d.to);
            queue.pop_front();
        }
    }
    return 0;
}

/*
 * Serves a room server's counters and health over HTTP. Start registers two GET routes on a router
 * and hands it to a small listener; each request then calls the RoomServer's stats(), which sums
 * the copies its relays publish about every tenth of a second. One route prints that sum as
 * Prometheus text, the other turns it into 200 or 503. The RoomServer is held by reference, so it
 * must outlive the open port.
 */
#include "server/rooms/RoomStatusHttp.h"

#include <cstdio>

#include "server/score/http/HttpListener.h"
#include "server/score/http/HttpRouter.h"

namespace qv::rooms {

namespace {

// The name goes out three times, and snprintf cuts whatever passes 255 characters, final newline
// included, so a much longer help text would run into the next metric. With %.17g whole counts up
// to 2^53 print exactly.
void Metric(std::string& out, const char* name, const char* type, const char* help, double value) {
    char line[256];
    std::snprintf(line, sizeof line, "# HELP %s %s\n# TYPE %s %s\n%s %.17g\n", name, help, name,
                  type, name, value);
    out += line;
}

}  // namespace

std::string RoomMetricsText(const RoomServerStats& s) {
    std::string out;
    Metric(out, "qv_rooms_open", "gauge", "Rooms held by this process.", double(s.rooms));
    Metric(out, "qv_rooms_clients", "gauge", "Clients connected to this process.",
           double(s.clients));
    Metric(out, "qv_rooms_connects_total", "counter", "Clients that connected.",
           double(s.connects));
    Metric(out, "qv_rooms_disconnects_total", "counter",
           "Clients gone: left, fell silent or were dropped.", double(s.disconnects));
    Metric(out, "qv_rooms_dropped_total", "counter",
           "Clients disconnected for bad messages, flooding or no greeting.", double(s.dropped));
    Metric(out, "qv_rooms_refused_total", "counter",
           "Connections refused: per-address limits, a full process or a stuck handshake.",
           double(s.refused));
    Metric(out, "qv_rooms_messages_received_total", "counter", "Messages received from clients.",
           double(s.messagesIn));
    Metric(out, "qv_rooms_messages_relayed_total", "counter", "Messages sent to clients.",
           double(s.messagesOut));
    Metric(out, "qv_rooms_lobby_up", "gauge", "1 while the shared lobby answers.",
           s.lobbyHealthy ? 1 : 0);
    out +=
        "# HELP qv_rooms_relay_seconds Time from a message's arrival to its forwarding.\n"
        "# TYPE qv_rooms_relay_seconds histogram\n";
    // The stored buckets count each message once, while a Prometheus histogram wants every bucket
    // to include the smaller ones. Stored counts 3, 2, 0 therefore print as 3, 5, 5.
    uint64_t cumulative = 0;
    char line[128];
    for (size_t i = 0; i < s.relayBuckets.size(); ++i) {
        cumulative += s.relayBuckets[i];
        // There is one more bucket than bounds, so the last index must not read kRelayBounds.
        if (i < RoomServerStats::kRelayBounds.size())
            std::snprintf(line, sizeof line, "qv_rooms_relay_seconds_bucket{le=\"%g\"} %llu\n",
                          RoomServerStats::kRelayBounds[i],
                          static_cast<unsigned long long>(cumulative));
        else
            std::snprintf(line, sizeof line, "qv_rooms_relay_seconds_bucket{le=\"+Inf\"} %llu\n",
                          static_cast<unsigned long long>(cumulative));
        out += line;
    }
    // After the loop the running total covers all buckets, so the count always equals the +Inf
    // line.
    std::snprintf(line, sizeof line,
                  "qv_rooms_relay_seconds_sum %.9g\nqv_rooms_relay_seconds_count %llu\n",
                  s.relaySecondsSum, static_cast<unsigned long long>(cumulative));
    out += line;
    return out;
}

// Members are destroyed in reverse order, so the listener goes before the router it was started
// with.
struct RoomStatusHttp::Impl {
    score::HttpRouter router;
    score::HttpListener http;
};

RoomStatusHttp::RoomStatusHttp() = default;
RoomStatusHttp::~RoomStatusHttp() {
    Stop();
}

std::string RoomStatusHttp::Start(const RoomServer& rooms, const std::string& host, int port) {
    if (impl_) return "the room status port is already open";
    auto impl = std::make_unique<Impl>();
    using score::HttpRequest, score::HttpResponse, score::HttpRun;
    impl->router.Add(
        "GET", "/metrics",
        [&rooms](const HttpRequest&, HttpResponse& res) {
            res.status = 200;
            res.contentType = "text/plain; version=0.0.4; charset=utf-8";
            res.body = RoomMetricsText(rooms.stats());
        },
        score::kDefaultBodyMax, HttpRun::Inline);
    impl->router.Add(
        "GET", "/healthz",
        [&rooms](const HttpRequest&, HttpResponse& res) {
            // A stopped server returns default stats, whose lobbyHealthy is true, so running() has
            // to be asked as well.
            bool ready = rooms.running() && rooms.stats().lobbyHealthy;
            res.Text(ready ? 200 : 503, ready ? "ok\n" : "the shared lobby does not answer\n");
            res.SetHeader("Cache-Control", "no-store");
        },
        score::kDefaultBodyMax, HttpRun::Inline);
    score::HttpListenerConfig config;
    config.host = host;
    config.port = port;
    config.threads = 1;
    config.ioThreads = 1;
    config.connectionsMax = 64;
    config.connectionsPerClientMax = 16;
    // On failure the local impl is freed and impl_ stays null, so Start can be tried again.
    if (std::string error = impl->http.Start(impl->router, config); !error.empty()) return error;
    impl_ = std::move(impl);
    return {};
}

void RoomStatusHttp::Stop() {
    if (!impl_) return;
    impl_->http.Stop();
    impl_.reset();
}

int RoomStatusHttp::port() const {
    return impl_ ? impl_->http.port() : 0;
}

}  // namespace qv::rooms

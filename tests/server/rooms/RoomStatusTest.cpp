// The room server's operator port: metrics that follow what clients do, and a health check
// that fails while the shared lobby is gone.
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "server/rooms/RoomStatusHttp.h"
#include "server/rooms/RoomTestSupport.h"

namespace qv::test {
namespace {

// The value of an unlabelled metric line, or -1.
double MetricValue(const std::string& text, const std::string& name) {
    // The newline before the name and the space after it make the match cover a whole name at the
    // start of a line. "qv_rooms_clients" is therefore not found inside a longer name or a
    // labelled line. A metric on the very first line of the text has no newline before it and
    // gives -1.
    size_t at = text.find("\n" + name + " ");
    if (at == std::string::npos) return -1;
    // The match begins at the newline, so the number starts name.size() + 2 characters later, past
    // the newline, the name and the space.
    return std::stod(text.substr(at + name.size() + 2));
}

TEST(RoomStatusTest, MetricsFollowClientsAndHealthFollowsTheLobby) {
    auto redis = std::make_unique<TestRedis>();
    ASSERT_TRUE(redis->ok()) << "redis-server did not start";
    rooms::RoomServerConfig config;
    config.presence = redis->url();
    auto rooms = StartRoomServer(config);
    rooms::RoomStatusHttp status;
    // Port 0 is passed here, so the client below has to take the real number from status.port()
    // after Start.
    ASSERT_EQ(status.Start(*rooms, "127.0.0.1", 0), "");
    httplib::Client http("127.0.0.1", status.port());
    http.set_read_timeout(2, 0);

    auto health = http.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);

    {
        RoomPlayer a("Ann"), b("Bob");
        ASSERT_TRUE(a.Join(*rooms));
        ASSERT_TRUE(b.Join(*rooms));
        ASSERT_TRUE(a.client.CreateRoom("", 2));
        ASSERT_TRUE(a.Next(NetEventType::JoinedRoom));
        // Each relay thread refreshes its figures a few times a second.
        ASSERT_TRUE(PollUntil({&a, &b}, [&] {
            // The metrics are fetched just once below, with no retry, so the figures must have
            // settled first. The relay count is the sum over all the buckets.
            auto s = rooms->stats();
            uint64_t relayed = 0;
            for (uint64_t n : s.relayBuckets) relayed += n;
            return s.rooms == 1 && s.clients == 2 && relayed >= 3;
        }));
        auto metrics = http.Get("/metrics");
        ASSERT_TRUE(metrics);
        EXPECT_EQ(metrics->status, 200);
        EXPECT_EQ(metrics->get_header_value("Content-Type"),
                  "text/plain; version=0.0.4; charset=utf-8");
        EXPECT_EQ(MetricValue(metrics->body, "qv_rooms_clients"), 2);
        EXPECT_EQ(MetricValue(metrics->body, "qv_rooms_open"), 1);
        // Relaying may go on after the wait, so this is a lower bound while the client and room
        // counts are exact.
        EXPECT_GE(MetricValue(metrics->body, "qv_rooms_relay_seconds_count"), 3);
        EXPECT_NE(metrics->body.find("qv_rooms_relay_seconds_bucket{le=\"+Inf\"}"),
                  std::string::npos);
        a.client.Disconnect();
        b.client.Disconnect();
    }
    // Disconnects show up in the metrics with a delay, so this asks up to 60 times, 100 ms apart.
    // A failed request counts as "not yet".
    bool counted = false;
    for (int i = 0; i < 60 && !counted; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        auto m = http.Get("/metrics");
        counted = m && MetricValue(m->body, "qv_rooms_disconnects_total") == 2 &&
                  MetricValue(m->body, "qv_rooms_clients") == 0;
    }
    EXPECT_TRUE(counted) << "two disconnects were not counted";

    // The TestRedis destructor waits for the process to exit, so Redis has ended before the first
    // health request below.
    redis.reset();  // the shared lobby is gone
    bool unready = false;
    for (int i = 0; i < 40 && !unready; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        auto h = http.Get("/healthz");
        unready = h && h->status == 503;
    }
    EXPECT_TRUE(unready) << "health stayed ready without Redis";
    status.Stop();
}

}  // namespace
}  // namespace qv::test

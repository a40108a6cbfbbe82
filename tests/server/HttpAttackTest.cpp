// The score server's HTTP layer tried the way an attacker would, on loopback: every request
// shape that once cost memory, threads or rows is refused and leaves the server serving.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "RawHttp.h"
#include "ScoreServerFixture.h"

namespace qv::test {
namespace {

using namespace std::chrono_literals;

// Hostile input goes over raw sockets, so a test controls each byte and each pause, while the
// fixture's helpers place normal posts and reads around it. World() is compared before or after
// the odd traffic to show what was stored, and a normal request at the end shows the server still
// answers.
class HttpAttackTest : public ScoreServerFixture {
protected:
    // Gives only the encoded form, without a request head, so a test can put its own framing
    // around a body that is complete in itself.
    std::string PostBody(const std::string& id, int score = 100) const {
        return PostForm(id, "Raw", score).Encode();
    }
};

// Reads this process's own resident size from Linux's /proc. The text after the six characters of
// "VmRSS:" is padding, a number and a unit; stoll skips the padding and stops at the unit. If the
// file or the line is absent the result is 0, so only the difference of two readings has a
// meaning.
int64_t ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:")) return std::stoll(line.substr(6));
    return 0;
}

// Frames data as one HTTP/1.1 chunk: the length in hex, CRLF, the bytes, CRLF. 5000 bytes become
// "1388\r\n...\r\n". Data must not be empty in the middle of a body, because a chunk of size 0 is
// the end marker.
std::string Chunk(const std::string& data) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx", data.size());
    return std::string(size) + "\r\n" + data + "\r\n";
}

TEST_P(HttpAttackTest, BodiesPastTheCapOrCompressedAreRefusedWhateverTheirFraming) {
    const std::string form = PostBody("dev-body");
    // Left open, without the blank line, so each case can add its own framing header and then end
    // the head.
    const std::string head =
        "POST /PostScoreQV.php HTTP/1.1\r\nHost: x\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n";
    // In the chunked case neither 5000-byte chunk passes 8 KiB alone, but together they do, so the
    // cap has to hold for the running total. The bodies marked gzip or deflate are really plain
    // form bytes, so the 415 must come from the header and not from a failed decompression. The
    // last case states no length at all, and closing the connection is not accepted as the end of
    // a body.
    struct Case {
        const char* what;
        std::string request;
        int status;
    } cases[] = {
        {"chunked past 8 KiB",
         head + "Transfer-Encoding: chunked\r\n\r\n" + Chunk(form + "&pad=") +
             Chunk(std::string(5000, 'x')) + Chunk(std::string(5000, 'x')) + "0\r\n\r\n",
         413},
        {"length past 8 KiB",
         FormRequest("PostScoreQV.php", form + "&pad=" + std::string(9000, 'x')), 413},
        {"gzip body", FormRequest("PostScoreQV.php", form, "Content-Encoding: gzip\r\n"), 415},
        {"deflate body", FormRequest("PostScoreQV.php", form, "Content-Encoding: deflate\r\n"),
         415},
        {"gzip transfer coding",
         head + "Transfer-Encoding: gzip, chunked\r\n\r\n" + Chunk(form) + "0\r\n\r\n", 415},
        {"body until close", head + "Connection: close\r\n\r\n" + form, 400},
    };
    // Each case gets a connection of its own, so how one refusal leaves its socket cannot colour
    // the next.
    for (const Case& c : cases) {
        RawHttp raw(server.port());
        raw.Send(c.request);
        RawReply reply = raw.Read();
        EXPECT_EQ(reply.status, c.status) << c.what << "\n" << reply.head << reply.body;
    }
    // "null" is the text of an empty board: none of the refused forms was stored, though each held
    // a full score post.
    EXPECT_EQ(World(), "null");

    // A chunked stream that never ends is cut off at the cap, not buffered.
    const int64_t before = ResidentKiB();
    RawHttp raw(server.port());
    raw.Send(head + "Transfer-Encoding: chunked\r\n\r\n");
    // One piece is 65,545 bytes with its framing, already far past the cap. A server that kept
    // reading would take 1,024 of them before the loop ends at 64 MiB; a failed Send ends it
    // sooner and leaves sent below that.
    const std::string piece = Chunk(std::string(64 * 1024, 'a'));
    size_t sent = 0;
    while (sent < (size_t(64) << 20) && raw.Send(piece)) sent += piece.size();
    EXPECT_LT(sent, size_t(64) << 20) << "the server read 64 MiB of a capped body";
    // Growth must stay under 32 MiB, half of what is offered. The margin leaves room for ordinary
    // allocation, which a tight bound would mistake for buffering.
    EXPECT_LT(ResidentKiB() - before, 32 * 1024);
    EXPECT_EQ(PostScore("dev-ok", "Ok", 1).body, "Done");
}

// Each request leaves room for two readings of where its body ends: Content-Length repeated,
// contradicted or given as a list, or set beside Transfer-Encoding in either order. Equal repeated
// lengths are refused too, so the rule doesn't depend on comparing the values.
TEST_P(HttpAttackTest, SmugglingShapesAreRefused) {
    const std::string form = PostBody("dev-smuggle");
    const std::string head = "POST /PostScoreQV.php HTTP/1.1\r\nHost: x\r\n";
    const std::string length = "Content-Length: " + std::to_string(form.size()) + "\r\n";
    // With "Content-Length: 3", a reader that believed the second header would take three bytes as
    // the body and parse the rest of the form as a new request.
    const std::string requests[] = {
        head + length + length + "\r\n" + form,
        head + length + "Content-Length: 3\r\n\r\n" + form,
        head + "Content-Length: " + std::to_string(form.size()) + ", " +
            std::to_string(form.size()) + "\r\n\r\n" + form,
        head + length + "Transfer-Encoding: chunked\r\n\r\n" + Chunk(form) + "0\r\n\r\n",
        head + "Transfer-Encoding: chunked\r\n" + length + "\r\n" + Chunk(form) + "0\r\n\r\n",
    };
    for (const std::string& request : requests) {
        RawHttp raw(server.port());
        raw.Send(request);
        RawReply reply = raw.Read();
        EXPECT_EQ(reply.status, 400) << request;
        // The status alone is not enough. On a connection left open, the unread bytes could still
        // be taken for the next request.
        EXPECT_TRUE(raw.ClosedWithin(2s)) << request;
    }
    EXPECT_EQ(World(), "null");
}

TEST_P(HttpAttackTest, HeadsAreCappedInSizeAndCount) {
    // Builds an otherwise valid request with count extra headers named X-0, X-1 and so on, each
    // with a value of valueSize bytes, so number and size can be varied apart.
    auto withHeaders = [](int count, size_t valueSize) {
        std::string extra;
        for (int i = 0; i < count; ++i)
            extra += "X-" + std::to_string(i) + ": " + std::string(valueSize, 'v') + "\r\n";
        return FormRequest("GetScoreQV.php", "table=useQuorvane&limit=30", extra);
    };
    // 60 extra headers make 63 and pass, 65 make 68 and don't, so the count limit lies between.
    // One header with a 9000-byte value is refused on size alone; 3000 empty ones are too many and
    // also add up to 28,890 bytes.
    struct Case {
        std::string request;
        int status;
    } cases[] = {
        {withHeaders(60, 8), 200},  // with Host, Content-Type and Content-Length: 63
        {withHeaders(65, 8), 431},
        {withHeaders(3000, 0), 431},
        {withHeaders(1, 9000), 431},
    };
    for (const Case& c : cases) {
        RawHttp raw(server.port());
        raw.Send(c.request);
        EXPECT_EQ(raw.Read().status, c.status) << c.request.size() << " bytes";
    }
}

TEST_P(HttpAttackTest, RangesAreIgnored) {
    // Thirty rows make the board longer than the four bytes asked for below, so a partial reply
    // could not equal the full one.
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(PostScore("dev-" + std::to_string(i), "R", i).body, "Done");
    const std::string plain = World();
    // The list grows as 0-0,1-1,2-2 and is cut at 7000 characters, which falls just after 900-900:
    // 901 ranges. The cut also keeps the head small enough to be accepted; otherwise a 431 would
    // hide how ranges are treated.
    std::string ranges = "Range: bytes=0-0";
    for (int i = 1; i < 2600; ++i) ranges += "," + std::to_string(i) + "-" + std::to_string(i);
    for (const std::string& range :
         {std::string("Range: bytes=0-3\r\n"), ranges.substr(0, 7000) + "\r\n"}) {
        RawHttp raw(server.port());
        raw.Send(FormRequest("GetScoreQV.php", "table=useQuorvane&limit=30", range));
        RawReply reply = raw.Read();
        // A server that honoured the header would answer 206 with part of the body.
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, plain);
    }
}

TEST_P(HttpAttackTest, PipelinedRequestsAreAllAnsweredInOrder) {
    RawHttp raw(server.port());
    // All five requests leave in one Send, before any reply is read. The board request must see
    // the three posts ahead of it, so answering out of turn would show in its rows.
    raw.Send(FormRequest("PostScoreQV.php", PostBody("dev-p1", 10)) +
             FormRequest("PostScoreQV.php", PostBody("dev-p2", 20)) +
             FormRequest("PostScoreQV.php", PostBody("dev-p3", 30)) +
             FormRequest("GetScoreQV.php", "table=useQuorvane&limit=2") +
             FormRequest("GetMissions.php", "table=nothing"));
    for (int i = 0; i < 3; ++i) {
        RawReply reply = raw.Read();
        EXPECT_EQ(reply.status, 200) << i;
        EXPECT_EQ(reply.body, "Done") << i;
    }
    // The limit of 2 drops the lowest score, 10, and the rows come highest first.
    EXPECT_EQ(raw.Read().body, "Raw;Null;30\nRaw;Null;20");
    // A refused request still gets its reply in its own place, after the four good ones.
    EXPECT_EQ(raw.Read().status, 400);
}

// The parser is fed from whatever has arrived: a request cut anywhere, in its head, its body
// or between chunks, is answered once the rest comes; a client that asks first gets
// "100 Continue" before it sends the body.
TEST_P(HttpAttackTest, RequestsArrivingInPiecesAreAnswered) {
    const std::string plain = FormRequest("PostScoreQV.php", PostBody("dev-cut1", 11));
    const std::string body = PostBody("dev-cut2", 12);
    const std::string chunked =
        "POST /PostScoreQV.php HTTP/1.1\r\nHost: x\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n" +
        Chunk(body.substr(0, 20)) + Chunk(body.substr(20)) + "0\r\n\r\n";
    // Four past the start of the blank line, which is the first byte of the body.
    const size_t headEnd = plain.find("\r\n\r\n") + 4;
    // The first request is cut twice near its start, beginning inside the request line. The second
    // is cut exactly where the head ends and again seven bytes into the body. The third is cut two
    // bytes after the head: its first chunk holds 20 bytes, hex 14, so the size digits arrive
    // without their CRLF.
    const std::vector<std::vector<std::string>> requests = {
        {plain.substr(0, 9), plain.substr(9, 40), plain.substr(49)},
        {plain.substr(0, headEnd), plain.substr(headEnd, 7), plain.substr(headEnd + 7)},
        {chunked.substr(0, chunked.find("\r\n\r\n") + 6),
         chunked.substr(chunked.find("\r\n\r\n") + 6)},
    };
    for (size_t i = 0; i < requests.size(); ++i) {
        RawHttp raw(server.port());
        for (const std::string& piece : requests[i]) {
            raw.Send(piece);
            // Without the pause TCP may join the pieces, and the server would see a whole request
            // at once.
            std::this_thread::sleep_for(50ms);
        }
        RawReply reply = raw.Read();
        EXPECT_EQ(reply.status, 200) << i;
        EXPECT_EQ(reply.body, "Done") << i;
    }

    RawHttp raw(server.port());
    const std::string expect =
        FormRequest("PostScoreQV.php", PostBody("dev-cut3", 13), "Expect: 100-continue\r\n");
    // Only the head goes out. The body waits until the interim 100 has been read, and the reply
    // read after that is the final one.
    raw.Send(expect.substr(0, expect.find("\r\n\r\n") + 4));
    EXPECT_EQ(raw.Read().status, 100);
    raw.Send(expect.substr(expect.find("\r\n\r\n") + 4));
    EXPECT_EQ(raw.Read().body, "Done");
    // All three scores are there, so each form was put together whole and not just answered.
    EXPECT_EQ(World(), "Raw;Null;13\nRaw;Null;12\nRaw;Null;11");
}

TEST_P(HttpAttackTest, SlowClientsAreDroppedWhileOthersAreServed) {
    // Short limits keep the run brief. They are set before StartServer, which brings up a server
    // with them.
    config.headTimeout = 400ms;
    config.bodyTimeout = 400ms;
    config.idleTimeout = 400ms;
    StartServer();
    ASSERT_EQ(PostScore("dev-a", "Ann", 5).body, "Done");
    const std::string request = FormRequest("GetScoreQV.php", "table=useQuorvane&limit=30");
    std::vector<std::unique_ptr<RawHttp>> slow;
    // Of 80 connections, 27 stop inside the head, 27 stop four bytes short of the full body, and
    // 26 send nothing.
    for (int i = 0; i < 80; ++i) {
        slow.push_back(std::make_unique<RawHttp>(server.port()));
        // Heads, bodies and idle keep-alive connections that never finish.
        if (i % 3 == 0) slow.back()->Send(request.substr(0, 20));
        if (i % 3 == 1) slow.back()->Send(request.substr(0, request.size() - 4));
    }
    // One byte at a time keeps none of them alive past its timeout.
    for (int round = 0; round < 4; ++round) {
        // The bytes go out at about 0, 150, 300 and 450 ms. The fourth would complete the bodies
        // that lack four, but it comes after the 400 ms limit. Changing the pause, the rounds or
        // the missing bytes shifts that balance.
        for (size_t i = 0; i < slow.size(); ++i)
            if (i % 3 != 2) slow[i]->Send("x");
        EXPECT_EQ(World(), "Ann;Null;5");
        std::this_thread::sleep_for(150ms);
    }
    for (auto& s : slow) EXPECT_TRUE(s->ClosedWithin(1500ms));
}

// A body still moving outlasts the body time (the cap grows with its size at the minimum
// rate); one that stops moving is cut after the no-progress time and counted.
TEST_P(HttpAttackTest, MovingBodiesAreNeverCutAndStalledOnesAre) {
    config.bodyTimeout = 300ms;
    config.progressTimeout = 300ms;
    config.minTransferRate = 1024;
    StartServer();
    const std::string request =
        FormRequest("PostScoreQV.php", PostBody("dev-slow") + "&pad=" + std::string(1500, 'p'));
    const size_t head = request.find("\r\n\r\n") + 4;
    RawHttp moving(server.port()), stalled(server.port());
    // Both heads are sent whole, so the body limits are what decide. The stalled client adds ten
    // body bytes and then falls silent; the moving one pauses 100 ms between pieces, well inside
    // the 300 ms allowed without progress.
    ASSERT_TRUE(moving.Send(request.substr(0, head)));
    ASSERT_TRUE(stalled.Send(request.substr(0, head + 10)));
    // About 1.3 s for the body: four times its body time, at 1.2 KiB/s.
    for (size_t at = head; at < request.size(); at += 120) {
        ASSERT_TRUE(moving.Send(request.substr(at, 120)));
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(moving.Read().body, "Done");
    EXPECT_TRUE(stalled.ClosedWithin(2s));
    // The count of 1 belongs to the stalled client, so the moving one must not have been counted.
    EXPECT_NE(
        Get("metrics").body.find("qv_score_refusals_total{status=\"408\",reason=\"a "
                                 "transfer stopped moving or fell below the minimum rate\"} 1"),
        std::string::npos);
}

TEST_P(HttpAttackTest, ManyKeepAliveConnectionsAreAllAnswered) {
    ASSERT_EQ(PostScore("dev-a", "Ann", 5).body, "Done");
    const std::string request = FormRequest("GetScoreQV.php", "table=useQuorvane&limit=30");
    std::vector<std::unique_ptr<RawHttp>> clients;
    // All 200 are opened first and stay open for both rounds, so no client's answer may depend on
    // another one leaving.
    for (int i = 0; i < 200; ++i) clients.push_back(std::make_unique<RawHttp>(server.port()));
    for (int round = 0; round < 2; ++round) {
        for (auto& c : clients) ASSERT_TRUE(c->Send(request));
        int answered = 0;
        for (auto& c : clients) answered += c->Read().body == "Ann;Null;5";
        EXPECT_EQ(answered, 200) << "round " << round;
    }
}

TEST_P(HttpAttackTest, ConnectionsPastTheCapsAreTurnedAway) {
    config.connectionsPerClientMax = 8;
    StartServer();
    std::vector<std::unique_ptr<RawHttp>> held;
    // Every connection comes from loopback, so they all count against one client's cap of 8.
    for (int i = 0; i < 8; ++i) held.push_back(std::make_unique<RawHttp>(server.port()));
    // The held ones are surely counted once one of them has been answered.
    ASSERT_TRUE(held[0]->Send(FormRequest("GetScoreQV.php", "table=useQuorvane&limit=1")));
    ASSERT_EQ(held[0]->Read().status, 200);
    RawHttp extra(server.port());
    extra.Send(FormRequest("GetScoreQV.php", "table=useQuorvane&limit=1"));
    EXPECT_EQ(extra.Read().status, 503);
    // Destroying the last held client frees its place, but the server notices the close in its own
    // time. The loop therefore tries again, up to 50 times at 20 ms, instead of expecting the
    // first attempt to pass.
    held.pop_back();
    bool served = false;
    for (int i = 0; i < 50 && !served; ++i) {
        RawHttp again(server.port());
        again.Send(FormRequest("GetScoreQV.php", "table=useQuorvane&limit=1"));
        served = again.Read().status == 200;
        if (!served) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(served);
}

// Runs each test once, on sqlite. Another value here would repeat them all, including the ones
// that wait on real timeouts.
INSTANTIATE_TEST_SUITE_P(Backends, HttpAttackTest, ::testing::Values("sqlite"), BackendName);

}  // namespace
}  // namespace qv::test

/*
 * Runs HttpClient against servers on the loopback interface, so no outside network is needed. A
 * test starts a request, keeps the returned handle and polls the client, since the handle shows
 * its result only after a poll. Route supplies the ordinary answers, while SilentServer and
 * ClosedPort supply the cases where no answer comes. Further tests cover form encoding, size
 * limits, shutdown, timeouts and picture decoding.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stb/stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "LoopbackServer.h"
#include "engine/platform/Http.h"

using namespace qv;
using namespace std::chrono_literals;

namespace {

std::vector<uint8_t> EncodePng(int w, int h, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out;
    // The library takes a plain C callback, so the lambda captures nothing and gets the vector
    // through the context pointer. It appends, because the data may come in several pieces. The
    // last argument is the row stride, 12 bytes for a picture 3 wide.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

// Three by two RGBA pixels, 24 bytes. The bottom row has partial and zero alpha over non-zero
// colours, so losing or premultiplying alpha would change the bytes.
const std::vector<uint8_t> kPixels = {
    255, 0,  0,  255, 0,  255, 0,  255, 0,  0,   255, 255,  // top row
    10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 0,
};

// Listens on loopback and accepts connections in the kernel, but never answers.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, which lets the kernel pick a free one; getsockname then reads back
        // which it was.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/never"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Returns a port that nothing listens on: the kernel assigns one to a socket that never listens
// and is closed at once, so connecting is refused instead of left waiting.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Gives each test its own server. Route keeps no state, so requests may come in any order.
class HttpTest : public testing::Test {
protected:
    static test::LoopbackServer::Reply Route(const test::LoopbackServer::Request& req) {
        // Content type and body come back in one text, so a single comparison checks both. Header
        // names are looked up in lowercase, and at() throws if the header is absent.
        if (req.method == "POST" && req.path == "/echo")
            return {200, req.headers.at("content-type") + "\n" + req.body};
        if (req.path == "/text") return {200, "Done"};
        if (req.path == "/missing") return {404, "missing page"};
        if (req.path == "/redirect") return {302, "", "/text"};
        // Redirects to itself, so following it can end only by the client giving up.
        if (req.path == "/loop") return {302, "", "/loop"};
        if (req.path == "/file") return {302, "", "file:///etc/hostname"};
        if (req.path == "/big") return {200, std::string(5000, 'x')};
        if (req.path == "/png") {
            std::vector<uint8_t> png = EncodePng(3, 2, kPixels);
            return {200, std::string(png.begin(), png.end())};
        }
        return {404, ""};
    }
    std::string Url(const std::string& path) const { return server_.Url(path); }

    test::LoopbackServer server_{Route};
};

}  // namespace

TEST(HttpForm, EncodesFieldsInOrder) {
    HttpForm form;
    form.AddField("table", "useQuorvane").AddField("score", 1234).AddField("name", "A B&C=D");
    EXPECT_EQ(form.data(), "table=useQuorvane&score=1234&name=A+B%26C%3DD");
}

TEST_F(HttpTest, PostSendsTheFormInOrderProperlyEscaped) {
    HttpClient client;
    HttpForm form;
    form.AddField("table", "useQuorvane")
        .AddField("name", "Ann & Bob = 100%")
        .AddField("avatar", "https://a.test/p?x=1&y=2")
        .AddField("ключ", "日本 ✓")
        .AddField("empty", "")
        .AddField("plus", "+-._*~/\n")
        .AddField("win", -3);
    auto r = client.Post(Url("/echo"), form);
    ASSERT_TRUE(client.PollUntilDone(*r, 10s));
    EXPECT_EQ(r->error(), "");
    // Form encoding, not plain URL escaping: a space becomes '+', a real plus becomes %2B, '~' is
    // escaped, and '-', '.', '_' and '*' stay. Other text goes byte by byte as UTF-8, so the first
    // Cyrillic letter is %D0%BA.
    EXPECT_EQ(r->text(),
              "application/x-www-form-urlencoded\n"
              "table=useQuorvane&name=Ann+%26+Bob+%3D+100%25"
              "&avatar=https%3A%2F%2Fa.test%2Fp%3Fx%3D1%26y%3D2"
              "&%D0%BA%D0%BB%D1%8E%D1%87=%E6%97%A5%E6%9C%AC+%E2%9C%93"
              "&empty=&plus=%2B-._*%7E%2F%0A&win=-3");
}

TEST_F(HttpTest, ResultIsHandedOverOnlyByPoll) {
    HttpClient client;
    auto r = client.Get(Url("/text"));
    EXPECT_EQ(client.InFlight(), 1u);
    // Waits without polling until the answer has arrived. The handle must still look unfinished
    // after that, so game code sees results change only at its own Poll.
    for (int i = 0; i < 10000 && client.ReadyCount() == 0; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(client.ReadyCount(), 1u);
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(r->text(), "");
    client.Poll();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->text(), "Done");
    EXPECT_EQ(r->bytes().size(), 4u);
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpTest, FailuresBecomeErrorTexts) {
    HttpClient client;
    auto missing = client.Get(Url("/missing"));
    // Nothing answers here, so there is an error text but the status stays 0, unlike the 404
    // above, which has both a status and a body.
    auto refused = client.Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    auto redirected = client.Get(Url("/redirect"));
    auto loop = client.Get(Url("/loop"));
    auto toFile = client.Get(Url("/file"));
    auto file = client.Get("file:///etc/hostname");
    for (auto* r : {&missing, &refused, &redirected, &loop, &toFile, &file})
        ASSERT_TRUE(client.PollUntilDone(**r, 10s)) << (*r)->url();

    EXPECT_EQ(missing->error(), "HTTP 404");
    EXPECT_EQ(missing->text(), "missing page");  // the answer is kept
    EXPECT_NE(refused->error(), "");
    EXPECT_EQ(refused->status(), 0);
    EXPECT_EQ(redirected->error(), "");
    EXPECT_EQ(redirected->text(), "Done");
    EXPECT_NE(loop->error(), "");
    // Redirects are followed, but not from HTTP to a file address; asking for one directly fails
    // as well.
    EXPECT_NE(toFile->error(), "");
    EXPECT_NE(file->error(), "");
    EXPECT_EQ(file->text(), "");

    HttpSettings small;
    // The body is 5000 bytes against a limit of 1000, and the limit itself appears in the error
    // text.
    small.maxResponseBytes = 1000;
    HttpClient limited(small);
    auto big = limited.Get(Url("/big"));
    ASSERT_TRUE(limited.PollUntilDone(*big, 10s));
    EXPECT_EQ(big->error(), "response larger than 1000 bytes");
}

TEST_F(HttpTest, ServerThatNeverAnswersHoldsUpNothing) {
    SilentServer silent;
    // Held by pointer so that its destruction can be run and timed on another thread at the end.
    auto client = std::make_unique<HttpClient>();
    auto stuck = client->Get(silent.Url());
    auto post = client->Post(silent.Url(), HttpForm().AddField("a", "b"));

    // The frame loop keeps running and other requests still complete.
    auto other = client->Get(Url("/text"));
    ASSERT_TRUE(client->PollUntilDone(*other, 10s));
    EXPECT_EQ(other->text(), "Done");
    // About 300 ms of frames, during which the two stuck requests must stay pending without
    // blocking Poll.
    for (int frame = 0; frame < 30; ++frame) {
        client->Poll();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(stuck->isDone());
    EXPECT_FALSE(post->isDone());

    // Runs on another thread so that the wait can put a limit on it; two requests are still open
    // at this point.
    auto shutdown = std::async(std::launch::async, [&] { client->Shutdown(); });
    ASSERT_EQ(shutdown.wait_for(20s), std::future_status::ready) << "shutdown hangs";
    // Requests ended by the shutdown are handed over through Poll like ordinary results, so Poll
    // must keep working afterwards.
    client->Poll();
    EXPECT_TRUE(stuck->isDone());
    EXPECT_EQ(stuck->error(), HttpClient::kShutDownError);
    EXPECT_EQ(post->error(), HttpClient::kShutDownError);

    // A request made after shutdown still returns a usable handle, which finishes with the
    // shutdown error at the next Poll, so callers need no special case.
    auto late = client->Get(Url("/text"));
    client->Poll();
    EXPECT_TRUE(late->isDone());
    EXPECT_EQ(late->error(), HttpClient::kShutDownError);

    // Destroying a client that was already shut down must also finish promptly.
    auto destroy = std::async(std::launch::async, [&] { client.reset(); });
    ASSERT_EQ(destroy.wait_for(20s), std::future_status::ready);
}

TEST_F(HttpTest, TimeoutsAndReleasedRequests) {
    SilentServer silent;
    HttpSettings quick;
    // Far below the 10 s wait, so the request ends by its own timeout and not by the test's.
    quick.totalTimeoutMs = 200;
    HttpClient timed(quick);
    auto r = timed.Get(silent.Url());
    ASSERT_TRUE(timed.PollUntilDone(*r, 10s));
    EXPECT_NE(r->error(), "");

    // A request nobody holds any more is dropped instead of waiting forever.
    HttpClient client;
    // The returned handle is discarded at once, leaving the client as the only side that knows of
    // the request.
    client.Get(silent.Url());
    for (int i = 0; i < 5000 && client.InFlight() > 0; ++i) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpTest, PictureIsDecodedWhenAsked) {
    HttpClient client;
    auto picture = client.Get(Url("/png"), true);
    auto plain = client.Get(Url("/png"));
    auto notAPicture = client.Get(Url("/text"), true);
    for (auto* r : {&picture, &plain, &notAPicture}) ASSERT_TRUE(client.PollUntilDone(**r, 10s));

    ASSERT_NE(picture->picture(), nullptr);
    EXPECT_EQ(picture->picture()->width, 3);
    EXPECT_EQ(picture->picture()->height, 2);
    // PNG is lossless, so the decoded pixels can be compared byte for byte.
    EXPECT_EQ(picture->picture()->rgba, kPixels);
    EXPECT_EQ(plain->picture(), nullptr);
    EXPECT_EQ(plain->bytes().size(), EncodePng(3, 2, kPixels).size());
    // A body that is no picture does not make the request fail: there is no error, only a null
    // picture, so callers must check the pointer.
    EXPECT_EQ(notAPicture->error(), "");
    EXPECT_EQ(notAPicture->picture(), nullptr);

    HttpSettings tiny;
    // The picture has 3 x 2 = 6 pixels, more than the 4 allowed, so it is not decoded.
    tiny.maxPicturePixels = 4;
    HttpClient limited(tiny);
    auto tooBig = limited.Get(Url("/png"), true);
    ASSERT_TRUE(limited.PollUntilDone(*tooBig, 10s));
    EXPECT_EQ(tooBig->picture(), nullptr);
}

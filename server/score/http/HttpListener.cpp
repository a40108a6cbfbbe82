#include "server/score/http/HttpListener.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <condition_variable>
#include <cstdio>
#include <memory_resource>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "server/protocol/Form.h"

namespace qv::score {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using beast::error_code;

namespace {

// Room for a whole head plus what a pipelining client sends behind it.
constexpr size_t kReadBufferExtra = 8 * 1024;
constexpr auto kWriteTimeout = std::chrono::seconds(5);
// A file answer goes out this much at a time, so a slow reader holds no more than this.
constexpr size_t kFileChunk = 64 * 1024;
constexpr auto kStopGrace = std::chrono::seconds(2);

// Each process may keep many thousands of idle clients; the soft limit of 1024 descriptors
// would refuse them long before our own caps do.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

bool IsToken(beast::string_view value, beast::string_view token) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    return beast::iequals(value, token);
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

template <class Rep, class Period>
int64_t ToMs(std::chrono::duration<Rep, Period> d) {
    return std::max<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count(), 1);
}

// A request head's fields are laid out in an arena the connection keeps and empties for the
// next request, so a keep-alive client costs no allocation per header.
using FieldAllocator = std::pmr::polymorphic_allocator<char>;
using RequestParser = http::request_parser<http::string_body, FieldAllocator>;
constexpr size_t kFieldArena = 4 * 1024;

// How often the deadlines of open connections are checked.
constexpr auto kSweepEvery = std::chrono::milliseconds(100);

}  // namespace

// Open connections per client address, and in all.
class ConnectionCount {
public:
    ConnectionCount(int total, int perClient) : totalMax_(total), perClientMax_(perClient) {}

    bool Enter(const std::string& address) {
        std::lock_guard lock(mutex_);
        if (total_ >= totalMax_) return false;
        int& mine = perClient_[address];
        if (mine >= perClientMax_) return false;
        ++mine;
        ++total_;
        return true;
    }
    void Leave(const std::string& address) {
        std::lock_guard lock(mutex_);
        auto it = perClient_.find(address);
        if (it != perClient_.end() && --it->second <= 0) perClient_.erase(it);
        if (--total_ == 0) empty_.notify_all();
    }
    int Open() {
        std::lock_guard lock(mutex_);
        return total_;
    }
    template <class Rep, class Period>
    bool WaitEmpty(std::chrono::duration<Rep, Period> limit) {
        std::unique_lock lock(mutex_);
        return empty_.wait_for(lock, limit, [&] { return total_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable empty_;
    int total_ = 0;
    int totalMax_, perClientMax_;
    std::unordered_map<std::string, int> perClient_;
};

class Connection;

struct HttpListener::Impl {
    const HttpRouter* router = nullptr;
    HttpListenerConfig config;
    // One event loop per I/O thread, each serving its own connections, as separate worker
    // processes would: no strand, lock or cross-thread wake-up on a connection's path. The
    // first also runs the acceptor and the sweep. Destroyed by hand before the rest, since
    // the connections they still hold reach back here.
    std::vector<std::unique_ptr<asio::io_context>> loops;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
    size_t nextLoop = 0;
    asio::io_context& io() { return *loops.front(); }
    std::unique_ptr<asio::thread_pool> handlers;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::unique_ptr<asio::steady_timer> acceptRetry, sweep;
    std::unique_ptr<ConnectionCount> count;
    std::vector<std::thread> threads;
    std::atomic<bool> stopping{false};
    std::mutex openMutex;
    std::unordered_set<Connection*> open;
    int port = 0;
    int64_t lastAcceptError = 0;  // the second of the last one said, on the acceptor's thread

    void Accept();
    void Sweep();
    void Turn(tcp::socket socket, const std::string& why);
};

// One client connection: read a request, let a handler answer it, write the answer, and
// again. One step at a time, so pipelined requests are answered in the order they came.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(HttpListener::Impl& owner, tcp::socket socket, std::string address)
        : owner_(owner),
          socket_(std::move(socket)),
          address_(std::move(address)),
          buffer_(owner.config.headMax + kReadBufferExtra) {}

    ~Connection() {
        DropSpool();
        CloseAnswerFile();
        {
            std::lock_guard lock(owner_.openMutex);
            owner_.open.erase(this);
        }
        owner_.count->Leave(address_);
    }

    void Start() {
        {
            std::lock_guard lock(owner_.openMutex);
            owner_.open.insert(this);
        }
        error_code ignored;
        socket_.non_blocking(true, ignored);
        asio::dispatch(socket_.get_executor(),
                       [self = shared_from_this()] { self->AwaitRequest(); });
    }

    // From any thread: ends the connection once its current answer is out.
    void Close() {
        asio::post(socket_.get_executor(), [self = shared_from_this()] {
            self->closing_ = true;
            if (!self->busy_) self->socket_.close();
        });
    }

    bool Late(int64_t nowMs) const {
        int64_t deadline = deadline_.load(std::memory_order_relaxed);
        if (deadline != 0 && nowMs >= deadline) return true;
        int64_t cap = capDeadline_.load(std::memory_order_relaxed);
        if (cap != 0 && nowMs >= cap) return true;
        // Too slow on average: a client that sends a byte just before each no-progress limit
        // still has to keep up the minimum rate.
        int64_t start = transferStart_.load(std::memory_order_relaxed);
        const auto& c = owner_.config;
        if (start == 0 || c.minRate == 0) return false;
        int64_t counted = nowMs - start - ToMs(c.progressTimeout);
        if (counted <= 0) return false;
        auto moved = static_cast<uint64_t>(transferBytes_.load(std::memory_order_relaxed));
        return moved * 1000 < static_cast<uint64_t>(counted) * c.minRate;
    }
    // From the sweep: ends a connection whose step has run out of time.
    void Expire() {
        asio::post(socket_.get_executor(), [self = shared_from_this()] {
            // Counted like a refusal, though no answer is sent; an idle keep-alive connection
            // that ends is no fault of anyone's.
            const auto& refused = self->owner_.config.refused;
            if (refused && self->transferStart_.load(std::memory_order_relaxed) != 0)
                refused(408, "a transfer stopped moving or fell below the minimum rate");
            else if (refused && self->busy_)
                refused(408, "the request head took too long");
            error_code ignored;
            self->socket_.close(ignored);
        });
    }

private:
    template <class Rep, class Period>
    void ExpireAfter(std::chrono::duration<Rep, Period> limit) {
        transferStart_.store(0, std::memory_order_relaxed);
        capDeadline_.store(0, std::memory_order_relaxed);
        deadline_.store(limit.count() > 0 ? NowMs() + ToMs(limit) : 0, std::memory_order_relaxed);
    }

    // A body or an answer of `bytes` starts moving: see HttpListenerConfig for its limits.
    void BeginTransfer(uint64_t bytes) {
        const auto& c = owner_.config;
        const int64_t now = NowMs();
        int64_t cap = ToMs(c.bodyTimeout);
        if (c.minRate > 0) cap += static_cast<int64_t>(bytes * 1000 / c.minRate);
        cap = std::min(cap, ToMs(c.transferMax));
        transferBytes_.store(0, std::memory_order_relaxed);
        transferStart_.store(now, std::memory_order_relaxed);
        capDeadline_.store(now + cap, std::memory_order_relaxed);
        deadline_.store(now + ToMs(c.progressTimeout), std::memory_order_relaxed);
    }
    void Progress(size_t bytes) {
        if (transferStart_.load(std::memory_order_relaxed) == 0) return;
        transferBytes_.fetch_add(static_cast<int64_t>(bytes), std::memory_order_relaxed);
        deadline_.store(NowMs() + ToMs(owner_.config.progressTimeout), std::memory_order_relaxed);
    }

    // Idle until the first byte of the next request, then the head and the body each have
    // their own time.
    void AwaitRequest() {
        if (closing_ || owner_.stopping) return Shut();
        busy_ = false;
        if (buffer_.size() > 0) {
            // Pipelined: through the loop, so a long run of requests cannot deepen the stack.
            return asio::post(socket_.get_executor(),
                              [self = shared_from_this()] { self->StartRequest(); });
        }
        ExpireAfter(owner_.config.idleTimeout);
        ReadMore();
    }

    // The parser is fed here, from the connection's own buffer, rather than through Beast's
    // composed reads: a request that came in one piece is parsed and answered without a
    // single round through the event loop.
    void ReadMore() {
        size_t room = buffer_.max_size() - buffer_.size();
        if (room == 0) return Fail(431, HeadTooLarge());
        socket_.async_read_some(
            buffer_.prepare(std::min<size_t>(room, 4096)),
            [self = shared_from_this()](error_code ec, size_t n) {
                if (ec) {
                    // A body cut short is a bad request; a client gone between requests or
                    // in the middle of a head just leaves.
                    if (ec == asio::error::eof && self->busy_ && self->headChecked_)
                        return self->Fail(400, "bad request body");
                    return self->Shut();
                }
                self->buffer_.commit(n);
                if (!self->busy_) return self->StartRequest();
                self->Progress(n);
                self->Parse();
            });
    }

    void StartRequest() {
        if (closing_ || owner_.stopping) return Shut();
        busy_ = true;
        headChecked_ = false;
        parser_.reset();
        arena_.release();
        parser_.emplace(std::piecewise_construct, std::make_tuple(),
                        std::make_tuple(FieldAllocator(&arena_)));
        parser_->header_limit(static_cast<uint32_t>(owner_.config.headMax));
        parser_->body_limit(owner_.router->LargestBodyMax());
        ExpireAfter(owner_.config.headTimeout);
        Parse();
    }

    void Parse() {
        for (;;) {
            error_code ec;
            size_t used = parser_->put(buffer_.data(), ec);
            buffer_.consume(used);
            if (ec == http::error::need_more) break;
            if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
                return Fail(431, HeadTooLarge());
            if (ec == http::error::body_limit) return Fail(413, "the request body is too large");
            if (ec) return Fail(400, headChecked_ ? "bad request body" : "bad request");
            if (!headChecked_ && parser_->is_header_done()) {
                headChecked_ = true;
                if (!CheckHead()) return;
                if (Uploads()) return BeginUpload();
                if (parser_->is_done()) return Handle();
                auto method = parser_->get().method_string();
                BeginTransfer(parser_->content_length().value_or(owner_.router->BodyMax(
                    std::string_view(method.data(), method.size()), decodedPath_)));
                parser_->eager(true);
                if (IsToken(parser_->get()[http::field::expect], "100-continue")) {
                    version_ = parser_->get().version();
                    return Continue(parser_->content_length().value_or(0),
                                    [self = shared_from_this()] { self->Parse(); });
                }
                continue;
            }
            if (parser_->is_done()) return Handle();
            if (used == 0 || buffer_.size() == 0) break;
        }
        ReadMore();
    }

    std::string HeadTooLarge() const {
        return "the request head is larger than " + std::to_string(owner_.config.headMax / 1024) +
               " KiB";
    }

    // False when the head is refused (the refusal is on its way).
    bool CheckHead() {
        auto& head = parser_->get();
        if (std::distance(head.begin(), head.end()) > owner_.config.headersMax)
            return Fail(431, "more than " + std::to_string(owner_.config.headersMax) + " headers"),
                   false;
        // Two lengths, or a length beside chunks, are the shapes request smuggling uses.
        if (head.count(http::field::content_length) > 1 ||
            head[http::field::content_length].find(',') != beast::string_view::npos ||
            (head.count(http::field::content_length) && head.count(http::field::transfer_encoding)))
            return Fail(400, "conflicting body lengths"), false;
        if (head.count(http::field::transfer_encoding)) {
            if (head.count(http::field::transfer_encoding) > 1 ||
                !IsToken(head[http::field::transfer_encoding], "chunked"))
                return Fail(415, "only the chunked transfer coding is accepted"), false;
        }
        for (auto& field : head)
            if (field.name() == http::field::content_encoding &&
                !IsToken(field.value(), "identity"))
                return Fail(415, "compressed bodies are not accepted"), false;
        if (head.version() != 11 && head.version() != 10) return Fail(505, "HTTP/1.x only"), false;

        path_ = std::string(head.target().substr(0, head.target().find('?')));
        decodedPath_ = DecodedPath();
        size_t cap = owner_.router->BodyMax(std::string(head.method_string()), decodedPath_);
        if (auto length = parser_->content_length(); length && *length > cap)
            return Fail(413,
                        "the request body is larger than " + std::to_string(cap / 1024) + " KiB"),
                   false;
        parser_->body_limit(cap);
        return true;
    }

    // The client waits for this before it sends the body.
    // The body's limits start once the client has been told to send it.
    void Continue(uint64_t bodyBytes, std::function<void()> then) {
        auto go =
            std::make_shared<http::response<http::empty_body>>(http::status::continue_, version_);
        ExpireAfter(kWriteTimeout);
        http::async_write(socket_, *go,
                          [self = shared_from_this(), go, bodyBytes, then = std::move(then)](
                              error_code ec, size_t) {
                              if (ec) return self->Shut();
                              self->BeginTransfer(bodyBytes);
                              then();
                          });
    }

    std::string DecodedPath() const {
        auto decoded = protocol::UrlDecode(path_);
        // '+' is a space only in forms; in a path it stands for itself.
        if (!decoded || path_.find('+') != std::string::npos) return path_;
        return *decoded;
    }

    // Copies the request out of the parser into `r`, reusing what `r` already holds.
    void Fill(HttpRequest& r, std::string path) {
        auto& head = parser_->get();
        auto assign = [](std::string& to, beast::string_view from) {
            to.assign(from.data(), from.size());
        };
        assign(r.method, head.method_string());
        assign(r.target, head.target());
        r.path = std::move(path);
        size_t q = r.target.find('?');
        if (q != std::string::npos)
            r.query.assign(r.target, q + 1);
        else
            r.query.clear();
        r.queryFields = {};
        r.formFields.reset();
        size_t n = 0;
        for (auto& field : head) {
            if (n == r.headers.size()) r.headers.emplace_back();
            assign(r.headers[n].first, field.name_string());
            assign(r.headers[n].second, field.value());
            ++n;
        }
        r.headers.resize(n);
        r.body = std::move(head.body());
        r.clientAddress = address_;
        r.bodyFile.clear();
    }

    // The handler may block (a post waits for its commit), so it runs off the I/O threads;
    // quick ones run here, on a request the connection keeps from one to the next.
    void Handle() {
        ExpireAfter(std::chrono::milliseconds(0));
        auto& head = parser_->get();
        keepAlive_ = head.keep_alive();
        version_ = head.version();
        head_ = head.method() == http::verb::head;
        std::string path = std::move(decodedPath_);
        beast::string_view method = head.method_string();
        if (owner_.router->RunOf({method.data(), method.size()}, path) == HttpRun::Inline) {
            Fill(request_, std::move(path));
            parser_.reset();
            HttpResponse response;
            if (owner_.router->HandleQuick(request_, response)) return Write(std::move(response));
            // The quick answer needs the database: on to the workers, off this thread.
            return OnWorkers(std::make_shared<HttpRequest>(std::move(request_)));
        }
        auto request = std::make_shared<HttpRequest>();
        Fill(*request, std::move(path));
        parser_.reset();
        OnWorkers(std::move(request));
    }

    void OnWorkers(std::shared_ptr<HttpRequest> request) {
        asio::post(*owner_.handlers, [self = shared_from_this(), request] {
            auto response = std::make_shared<HttpResponse>(Run(self->owner_.router, *request));
            if (!request->bodyFile.empty()) ::unlink(request->bodyFile.c_str());
            std::function<void()> after = std::move(response->after);
            asio::post(self->socket_.get_executor(),
                       [self, response] { self->Write(std::move(*response)); });
            if (after) after();
        });
    }

    bool Uploads() const {
        auto method = parser_->get().method_string();
        return owner_.router->RunOf({method.data(), method.size()}, decodedPath_) ==
               HttpRun::Upload;
    }

    // An upload's head is checked on the workers (its limits may live in the database)
    // before a byte of its body is read; then the body goes to a spool file as it comes, so
    // memory stays small however large the body and however slowly it arrives.
    void BeginUpload() {
        auto& head = parser_->get();
        auto length = parser_->content_length();
        if (!length) return Fail(411, "an upload needs a Content-Length");
        if (owner_.config.spoolDir.empty()) return Fail(503, "uploads are off on this server");
        keepAlive_ = head.keep_alive();
        version_ = head.version();
        head_ = false;
        const bool expect = IsToken(head[http::field::expect], "100-continue");
        auto request = std::make_shared<HttpRequest>();
        Fill(*request, std::move(decodedPath_));
        parser_.reset();
        ExpireAfter(std::chrono::milliseconds(0));
        asio::post(*owner_.handlers, [self = shared_from_this(), request, bytes = *length, expect] {
            auto refusal = std::make_shared<HttpResponse>();
            bool go = false;
            try {
                go = self->owner_.router->CheckUpload(*request, *refusal);
            } catch (const std::exception&) {
                Refuse(*refusal, 500, "internal error");
            }
            asio::post(self->socket_.get_executor(), [self, request, refusal, bytes, expect, go] {
                if (!go) {
                    // The body may be on its way already; the connection ends after this.
                    self->keepAlive_ = false;
                    return self->Write(std::move(*refusal));
                }
                self->OpenSpool(std::move(request), bytes, expect);
            });
        });
    }

    void OpenSpool(std::shared_ptr<HttpRequest> request, uint64_t bytes, bool expect) {
        static thread_local std::mt19937_64 random{std::random_device{}()};
        char name[32];
        std::snprintf(name, sizeof name, "/up-%016llx.part",
                      static_cast<unsigned long long>(random()));
        spoolPath_ = owner_.config.spoolDir + name;
        spool_ = ::open(spoolPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (spool_ < 0) {
            spoolPath_.clear();
            return Fail(503, "the upload cannot be stored just now");
        }
        upload_ = std::move(request);
        uploadLeft_ = bytes;
        if (expect) return Continue(bytes, [self = shared_from_this()] { self->Pump(); });
        BeginTransfer(bytes);
        Pump();
    }

    // Moves what the buffer holds of the body to the spool, then reads more; bytes past the
    // body (a pipelined request) stay in the buffer.
    void Pump() {
        while (uploadLeft_ > 0 && buffer_.size() > 0) {
            size_t n = static_cast<size_t>(std::min<uint64_t>(uploadLeft_, buffer_.size()));
            ssize_t w = ::write(spool_, buffer_.data().data(), n);
            if (w <= 0) {
                DropSpool();
                return Fail(503, "the upload cannot be stored just now");
            }
            buffer_.consume(static_cast<size_t>(w));
            uploadLeft_ -= static_cast<uint64_t>(w);
        }
        if (uploadLeft_ == 0) {
            ::close(spool_);
            spool_ = -1;
            upload_->bodyFile = std::move(spoolPath_);
            spoolPath_.clear();
            ExpireAfter(std::chrono::milliseconds(0));
            return OnWorkers(std::move(upload_));
        }
        size_t room = buffer_.max_size() - buffer_.size();
        socket_.async_read_some(buffer_.prepare(room),
                                [self = shared_from_this()](error_code ec, size_t n) {
                                    if (ec) {
                                        self->DropSpool();
                                        return self->Shut();
                                    }
                                    self->buffer_.commit(n);
                                    self->Progress(n);
                                    self->Pump();
                                });
    }

    void DropSpool() {
        if (spool_ >= 0) ::close(spool_);
        spool_ = -1;
        if (!spoolPath_.empty()) ::unlink(spoolPath_.c_str());
        spoolPath_.clear();
    }

    static HttpResponse Run(const HttpRouter* router, HttpRequest& request) {
        HttpResponse response;
        try {
            router->Handle(request, response);
        } catch (const std::exception&) {
            response = {};
            Refuse(response, 500, "internal error");
        }
        return response;
    }

    void Fail(int status, const std::string& why) {
        if (owner_.config.refused) owner_.config.refused(status, why);
        HttpResponse response;
        Refuse(response, status, why);
        keepAlive_ = false;
        version_ = parser_ ? parser_->get().version() : 11;
        if (version_ != 10) version_ = 11;
        head_ = false;
        parser_.reset();
        Write(std::move(response));
    }

    // The answer is laid out by hand into a buffer the connection keeps, so a keep-alive
    // client costs no allocation per answer once the buffer has grown.
    void Write(HttpResponse response) {
        if (closing_ || owner_.stopping) keepAlive_ = false;
        std::string& out = out_;
        out.clear();
        out += version_ == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
        out += std::to_string(response.status);
        out += ' ';
        beast::string_view reason =
            http::obsolete_reason(static_cast<http::status>(response.status));
        out.append(reason.data(), reason.size());
        AppendField(out, "Content-Type", response.contentType);
        AppendField(out, "X-Content-Type-Options", "nosniff");
        for (const auto& [name, value] : response.headers) AppendField(out, name, value);
        uint64_t fileBytes = 0;
        if (!response.bodyFile.empty() && !OpenAnswerFile(response.bodyFile, fileBytes)) {
            response = {};
            Refuse(response, 404, "not found");
            return Write(std::move(response));
        }
        AppendField(out, "Content-Length",
                    std::to_string(answerFile_ >= 0 ? fileBytes : response.body.size()));
        if (!keepAlive_ && version_ != 10) AppendField(out, "Connection", "close");
        if (keepAlive_ && version_ == 10) AppendField(out, "Connection", "keep-alive");
        out += "\r\n\r\n";
        if (!head_) out += response.body;
        if (head_) CloseAnswerFile();
        // Most answers fit the socket's send buffer and go at once, with no round through the
        // loop; the rest waits for the socket.
        error_code ec;
        size_t sent = socket_.write_some(asio::buffer(out_), ec);
        if (ec == asio::error::would_block || ec == asio::error::try_again) {
            sent = 0;
            ec = {};
        }
        if (ec) return Shut();
        if (sent == out_.size() && answerFile_ < 0) return Written();
        BeginTransfer(out_.size() - sent + fileBytes);
        outSent_ = sent;
        WriteMore();
    }

    bool OpenAnswerFile(const std::string& path, uint64_t& bytes) {
        answerFile_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat about {};
        if (answerFile_ < 0 || ::fstat(answerFile_, &about) != 0) {
            CloseAnswerFile();
            return false;
        }
        bytes = static_cast<uint64_t>(about.st_size);
        answerLeft_ = bytes;
        return true;
    }
    void CloseAnswerFile() {
        if (answerFile_ >= 0) ::close(answerFile_);
        answerFile_ = -1;
    }

    // One write at a time, each one progress; a file answer refills the buffer a chunk at a
    // time once the last one is out.
    void WriteMore() {
        if (outSent_ == out_.size()) {
            if (answerFile_ < 0 || answerLeft_ == 0) {
                CloseAnswerFile();
                return Written();
            }
            out_.resize(static_cast<size_t>(std::min<uint64_t>(kFileChunk, answerLeft_)));
            ssize_t n = ::read(answerFile_, out_.data(), out_.size());
            if (n <= 0) {
                CloseAnswerFile();
                return Shut();  // the file shrank: the length already sent cannot be met
            }
            out_.resize(static_cast<size_t>(n));
            answerLeft_ -= static_cast<uint64_t>(n);
            outSent_ = 0;
        }
        socket_.async_write_some(asio::buffer(out_) + outSent_,
                                 [self = shared_from_this()](error_code ec, size_t n) {
                                     if (ec) {
                                         self->CloseAnswerFile();
                                         return self->Shut();
                                     }
                                     self->outSent_ += n;
                                     self->Progress(n);
                                     self->WriteMore();
                                 });
    }

    void Written() {
        ExpireAfter(std::chrono::milliseconds(0));
        if (!keepAlive_) return Shut();
        AwaitRequest();
    }

    // A value with a line break would end the head early; handlers' values are cut there.
    static void AppendField(std::string& out, std::string_view name, std::string_view value) {
        out += "\r\n";
        out += name;
        out += ": ";
        out += value.substr(0, value.find_first_of("\r\n"));
    }

    void Shut() {
        busy_ = false;
        error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        socket_.close(ignored);
    }

    HttpListener::Impl& owner_;
    tcp::socket socket_;
    // Milliseconds on the steady clock when the step in progress must be done; 0 for none.
    // The listener's sweep closes connections past it, so no step arms a timer of its own.
    std::atomic<int64_t> deadline_{0};
    // The moving transfer's total limit, its start and the bytes it has moved (0: none).
    std::atomic<int64_t> capDeadline_{0}, transferStart_{0}, transferBytes_{0};
    // An upload on its way to the spool.
    std::shared_ptr<HttpRequest> upload_;
    int spool_ = -1;
    std::string spoolPath_;
    uint64_t uploadLeft_ = 0;
    // A file answer being sent.
    int answerFile_ = -1;
    uint64_t answerLeft_ = 0;
    size_t outSent_ = 0;
    std::string address_;
    beast::flat_buffer buffer_;
    std::pmr::monotonic_buffer_resource arena_{kFieldArena};
    std::optional<RequestParser> parser_;
    HttpRequest request_;
    std::string path_, decodedPath_;
    std::string out_;
    unsigned version_ = 11;
    bool keepAlive_ = false, head_ = false, busy_ = false, closing_ = false;
    bool headChecked_ = false;  // the request in the parser passed CheckHead
};

void HttpListener::Impl::Turn(tcp::socket socket, const std::string& why) {
    if (config.refused) config.refused(503, why);
    // A short answer, written without waiting on the client; it goes or it does not.
    std::string text =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; "
        "charset=utf-8\r\nRetry-After: 1\r\nConnection: close\r\nContent-Length: " +
        std::to_string(7 + why.size()) + "\r\n\r\nError: " + why;
    error_code ec;
    socket.non_blocking(true, ec);
    socket.write_some(asio::buffer(text), ec);
    socket.shutdown(tcp::socket::shutdown_send, ec);
    socket.close(ec);
}

void HttpListener::Impl::Accept() {
    asio::io_context& loop = *loops[nextLoop++ % loops.size()];
    acceptor->async_accept(loop, [this](error_code ec, tcp::socket socket) {
        if (stopping || !acceptor->is_open()) return;
        if (ec) {
            // Said at most once a second: an exhausted process would otherwise flood stderr.
            int64_t now = NowMs() / 1000;
            if (now != lastAcceptError) {
                lastAcceptError = now;
                std::fprintf(stderr, "http: cannot accept a connection: %s\n",
                             ec.message().c_str());
            }
            if (config.refused) config.refused(0, "accept failed");
            // Out of descriptors: wait a little instead of spinning on the same error.
            acceptRetry->expires_after(std::chrono::milliseconds(50));
            acceptRetry->async_wait([this](error_code) {
                if (!stopping) Accept();
            });
            return;
        }
        error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        auto endpoint = socket.remote_endpoint(ignored);
        std::string address = endpoint.address().to_string();
        if (count->Enter(address))
            std::make_shared<Connection>(*this, std::move(socket), std::move(address))->Start();
        else
            Turn(std::move(socket), "too many connections, try again later");
        Accept();
    });
}

void HttpListener::Impl::Sweep() {
    sweep->expires_after(kSweepEvery);
    sweep->async_wait([this](error_code ec) {
        if (ec || stopping) return;
        const int64_t now = NowMs();
        std::vector<std::shared_ptr<Connection>> late;
        {
            std::lock_guard lock(openMutex);
            for (Connection* c : open)
                if (c->Late(now))
                    if (auto alive = c->weak_from_this().lock()) late.push_back(std::move(alive));
        }
        for (auto& c : late) c->Expire();
        late.clear();
        Sweep();
    });
}

HttpListener::HttpListener() = default;

HttpListener::~HttpListener() {
    Stop();
}

std::string HttpListener::Start(const HttpRouter& router, const HttpListenerConfig& config) {
    if (std::string error = Bind(config); !error.empty()) return error;
    Serve(router);
    return {};
}

std::string HttpListener::Bind(const HttpListenerConfig& config) {
    if (impl_) return "already listening";
    RaiseDescriptorLimit();
    auto impl = std::make_unique<Impl>();
    Impl& s = *impl;
    s.config = config;
    s.count =
        std::make_unique<ConnectionCount>(config.connectionsMax, config.connectionsPerClientMax);

    std::string host = config.host;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    auto fail = [&](const std::string& why) {
        return "cannot listen on " + config.host + ":" + std::to_string(config.port) + ": " + why;
    };
    int ioThreads = std::max(config.ioThreads, 1);
    for (int i = 0; i < ioThreads; ++i) {
        s.loops.push_back(std::make_unique<asio::io_context>(1));
        s.keepRunning.push_back(asio::make_work_guard(*s.loops.back()));
    }
    error_code ec;
    auto address = asio::ip::make_address(host, ec);
    if (ec) {
        tcp::resolver resolver(s.io());
        auto found = resolver.resolve(host, "", ec);
        if (ec || found.empty()) return fail("address not available");
        address = found.begin()->endpoint().address();
    }
    s.acceptor = std::make_unique<tcp::acceptor>(s.io());
    tcp::endpoint endpoint(address, static_cast<unsigned short>(config.port));
    s.acceptor->open(endpoint.protocol(), ec);
    if (!ec) s.acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) s.acceptor->bind(endpoint, ec);
    if (!ec) s.acceptor->listen(4096, ec);
    if (ec) return fail(ec.message());
    s.port = s.acceptor->local_endpoint().port();
    s.acceptRetry = std::make_unique<asio::steady_timer>(s.io());
    s.sweep = std::make_unique<asio::steady_timer>(s.io());

    s.handlers = std::make_unique<asio::thread_pool>(std::max(config.threads, 1));
    impl_ = std::move(impl);
    return {};
}

void HttpListener::Serve(const HttpRouter& router) {
    if (!impl_ || impl_->router) return;
    Impl& s = *impl_;
    s.router = &router;
    s.Accept();
    s.Sweep();
    for (auto& loop : s.loops) s.threads.emplace_back([&loop = *loop] { loop.run(); });
}

void HttpListener::Stop() {
    if (!impl_) return;
    Impl& s = *impl_;
    s.stopping = true;
    asio::post(s.io(), [&s] {
        error_code ignored;
        s.acceptor->close(ignored);
        s.acceptRetry->cancel();
        s.sweep->cancel();
    });
    std::vector<std::shared_ptr<Connection>> open;
    {
        std::lock_guard lock(s.openMutex);
        for (Connection* c : s.open)
            if (auto alive = c->weak_from_this().lock()) open.push_back(std::move(alive));
    }
    for (auto& c : open) c->Close();
    open.clear();
    // Answers already being made still go out; the grace bounds a client that never reads.
    s.count->WaitEmpty(kStopGrace);
    for (auto& loop : s.loops) loop->stop();
    for (auto& t : s.threads) t.join();
    s.handlers->join();
    s.acceptRetry.reset();
    s.sweep.reset();
    s.acceptor.reset();
    s.keepRunning.clear();
    s.loops.clear();
    impl_.reset();
}

int HttpListener::port() const {
    return impl_ ? impl_->port : 0;
}

int HttpListener::openConnections() const {
    return impl_ && impl_->count ? impl_->count->Open() : 0;
}

}  // namespace qv::score

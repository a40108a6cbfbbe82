/*
 * Answers a client under test with whatever a handler supplied by the test returns. The
 * constructor binds a listening socket and starts a thread on Serve, which accepts a connection,
 * has ReadRequest parse it, hands the result to the handler and writes the answer with SendReply.
 * The handler therefore runs on the server thread, and state it shares with the test needs its own
 * synchronisation. The destructor raises the stop flag, joins the thread and only then closes the
 * listener.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace qv::test {

// A minimal HTTP/1.1 server on 127.0.0.1 for client tests: one connection at a time, every
// answer closes its connection. Requests and answers are seen byte for byte.
class LoopbackServer {
public:
    struct Request {
        std::string method, path, body;
        std::map<std::string, std::string> headers;  // names in lower case
    };
    struct Reply {
        Reply(int s, std::string b, std::string loc = "")
            : status(s), body(std::move(b)), location(std::move(loc)) {}
        int status;
        std::string body;
        std::string location;
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The port stays zero, so the kernel picks a free one at bind and servers in parallel
        // tests do not collide.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 64);
        // getsockname overwrites the address with the one really bound, the only way to learn the
        // chosen port.
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last because Serve uses listener_. A client that connects before the first
        // accept waits in the listen backlog.
        thread_ = std::thread([this] { Serve(); });
    }
    // An idle loop sees the flag within about 20 ms, the poll timeout in Serve; a request in
    // progress is finished first.
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            Request req;
            // A request that is cut off or times out gets no answer, just the close.
            if (ReadRequest(fd, req)) SendReply(fd, handler_(req));
            ::shutdown(fd, SHUT_WR);
            ::close(fd);
        }
    }

    static bool ReadSome(int fd, std::string& data) {
        pollfd p{fd, POLLIN, 0};
        // Waits at most two seconds for the next bytes. A timeout, an error and an orderly close
        // by the peer all end the request.
        if (::poll(&p, 1, 2000) <= 0) return false;
        char buf[4096];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        data.append(buf, static_cast<size_t>(n));
        return true;
    }

    static bool ReadRequest(int fd, Request& req) {
        std::string data;
        size_t end;
        while ((end = data.find("\r\n\r\n")) == std::string::npos)
            if (!ReadSome(fd, data)) return false;
        size_t lineEnd = data.find("\r\n");
        std::string line = data.substr(0, lineEnd);
        size_t s1 = line.find(' '), s2 = line.rfind(' ');
        req.method = line.substr(0, s1);
        req.path = line.substr(s1 + 1, s2 - s1 - 1);
        // The last header's line break is the one at `end`, so after it pos becomes end + 2 and
        // the loop stops.
        for (size_t pos = lineEnd + 2; pos < end;) {
            size_t next = data.find("\r\n", pos);
            std::string h = data.substr(pos, next - pos);
            size_t colon = h.find(':');
            if (colon != std::string::npos) {
                std::string name = h.substr(0, colon);
                for (char& c : name) c = static_cast<char>(std::tolower(c));
                size_t v = h.find_first_not_of(' ', colon + 1);
                // A header sent twice keeps its last value.
                req.headers[name] = v == std::string::npos ? "" : h.substr(v);
            }
            pos = next + 2;
        }
        size_t length = 0;
        if (auto it = req.headers.find("content-length"); it != req.headers.end())
            length = std::stoul(it->second);
        // The reads above may have run past the blank line, so the body starts with what is
        // already here and the loop fetches the rest.
        req.body = data.substr(end + 4);
        while (req.body.size() < length)
            if (!ReadSome(fd, req.body)) return false;
        return true;
    }

    static void SendReply(int fd, const Reply& reply) {
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\n";
        out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        if (!reply.location.empty()) out += "Location: " + reply.location + "\r\n";
        out += "Connection: close\r\n\r\n" + reply.body;
        for (size_t sent = 0; sent < out.size();) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL keeps a client
            // that hung up early from killing the test process with SIGPIPE.
            ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace qv::test

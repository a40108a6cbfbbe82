/*
 * Opens a blocking TCP connection to a local port, sends bytes exactly as given and cuts whole
 * answers out of what comes back. Send writes a request, often one built by FormRequest, and Read
 * calls Fill until the buffer holds a full head and body. Bytes past that answer stay in the
 * buffer, so pipelined answers come out one per Read, in order. A failed connect leaves the
 * descriptor at -1, which makes Send return false and Read return an empty reply. ClosedWithin
 * throws away what it receives, so answers still wanted must be read before it.
 */
#include "RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <cstdlib>

namespace qv::test {

RawHttp::RawHttp(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd_);
        fd_ = -1;
        return;
    }
    int yes = 1;
    // Small pieces sent one by one leave at once instead of being held back and merged, which
    // tests of slow or split requests depend on.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

RawHttp::~RawHttp() {
    if (fd_ >= 0) close(fd_);
}

bool RawHttp::Send(const std::string& bytes) {
    size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        // A send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error; otherwise SIGPIPE would end the whole test program.
        ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return fd_ >= 0;
}

bool RawHttp::Fill(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // A negative timeout would make poll wait without limit, so a deadline that has passed must
    // end here.
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[16384];
    ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    // Zero means the peer closed the connection and a negative value means an error; either way no
    // more bytes will come.
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
}

RawReply RawHttp::Read(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    size_t end;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos)
        if (fd_ < 0 || !Fill(deadline)) return {};
    RawReply reply;
    // The head keeps the line break of its last header, so the loop below can step from line to
    // line by looking for line breaks alone.
    reply.head = buffer_.substr(0, end + 2);
    size_t length = 0;
    for (size_t at = 0; (at = reply.head.find("\r\n", at)) != std::string::npos;) {
        at += 2;
        if (strncasecmp(reply.head.c_str() + at, "content-length:", 15) == 0)
            length = std::strtoul(reply.head.c_str() + at + 15, nullptr, 10);
    }
    // The 4 is the blank line's "\r\n\r\n". With the head ending at 100 and a length of 5, the
    // answer is complete at 109 bytes.
    while (buffer_.size() < end + 4 + length)
        if (!Fill(deadline)) return {};
    reply.body = buffer_.substr(end + 4, length);
    buffer_.erase(0, end + 4 + length);
    // The status code starts after the nine characters of "HTTP/1.1 ".
    if (reply.head.starts_with("HTTP/1.")) reply.status = std::atoi(reply.head.c_str() + 9);
    return reply;
}

bool RawHttp::ClosedWithin(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd_, POLLIN, 0};
        // Short waits of 20 ms let the loop check the deadline often. Data that arrives is read
        // and dropped, since a close shows up after it.
        if (poll(&p, 1, 20) <= 0) continue;
        char chunk[4096];
        ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return true;
    }
    return false;
}

std::string FormRequest(const std::string& script, const std::string& body,
                        const std::string& extraHeaders) {
    // Each extra header must bring its own line break, because the blank line that ends the head
    // follows directly.
    return "POST /" + script +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

}  // namespace qv::test

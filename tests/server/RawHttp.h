#pragma once
// A bare TCP client for the shapes a polite HTTP library never sends: pipelined, slow,
// smuggling and oversized requests.
#include <chrono>
#include <string>

namespace qv::test {

struct RawReply {
    int status = 0;  // 0: the connection closed or timed out first
    std::string head, body;
};

class RawHttp {
public:
    explicit RawHttp(int port);
    ~RawHttp();
    RawHttp(const RawHttp&) = delete;
    RawHttp& operator=(const RawHttp&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False once the server has closed or reset the connection.
    bool Send(const std::string& bytes);
    // The next whole answer (its body read by Content-Length).
    RawReply Read(std::chrono::milliseconds limit = std::chrono::seconds(5));
    // True when the server closes the connection within `limit`.
    bool ClosedWithin(std::chrono::milliseconds limit);

private:
    bool Fill(std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    std::string buffer_;
};

// A POST of `body` as a URL-encoded form with Content-Length.
std::string FormRequest(const std::string& script, const std::string& body,
                        const std::string& extraHeaders = {});

}  // namespace qv::test

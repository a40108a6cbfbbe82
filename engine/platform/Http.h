#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// An application/x-www-form-urlencoded body; fields go out in the order they were added.
class HttpForm {
public:
    HttpForm& AddField(std::string_view name, std::string_view value);
    HttpForm& AddField(std::string_view name, int value);
    const std::string& data() const { return data_; }
    static std::string Escape(std::string_view text);

private:
    std::string data_;
};

// Extra request headers, each "Name: value" on one line.
using HttpHeaders = std::vector<std::string>;

// A decoded picture: RGBA8, rows from the top of the image down.
struct HttpPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// One transfer. Its results change only inside HttpClient::Poll, on the main thread.
class HttpRequest {
public:
    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    const std::string& error() const { return error_; }  // empty on success
    int status() const { return status_; }               // 0 when no answer arrived
    const std::string& text() const { return text_; }
    std::span<const uint8_t> bytes() const {
        return {reinterpret_cast<const uint8_t*>(text_.data()), text_.size()};
    }
    const HttpPicture* picture() const { return picture_ ? &*picture_ : nullptr; }

private:
    friend class HttpClient;
    std::string url_;
    bool done_ = false;
    std::string error_;
    int status_ = 0;
    std::string text_;
    std::optional<HttpPicture> picture_;
};

// The picture in a response, or nothing when it is no picture or larger than maxPixels.
std::optional<HttpPicture> DecodeHttpPicture(std::string_view bytes, long maxPixels);

struct HttpSettings {
    long connectTimeoutMs = 5000;
    // Every transfer ends by then: a server that accepts and never answers gives an error,
    // not a request that waits forever. 0 waits as long as the server takes.
    long totalTimeoutMs = 10000;
    int maxRedirects = 5;
    size_t maxResponseBytes = 16u << 20;
    long maxPicturePixels = 4096L * 4096L;
    std::string userAgent = "Quorvane/0.1";
};

// Transfers run on one worker thread (libcurl's multi interface, so a server that never
// answers holds up nothing else); in a page, on the browser's fetch. Requests released
// by every owner are dropped.
class HttpClient {
public:
    explicit HttpClient(HttpSettings settings = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpRequest> Get(const std::string& url, bool wantPicture = false,
                                     const HttpHeaders& headers = {});
    std::shared_ptr<HttpRequest> Post(const std::string& url, const HttpForm& form,
                                      const HttpHeaders& headers = {});
    // A POST of any body, e.g. an uploaded picture.
    std::shared_ptr<HttpRequest> PostData(const std::string& url, std::string body,
                                          const std::string& contentType,
                                          HttpHeaders headers = {});

    // Hands finished results to their requests. Call from the main thread, once a frame.
    void Poll();
    // Polls until the request is done or the limit passes: for tests and tools, not frames.
    bool PollUntilDone(const HttpRequest& request, std::chrono::milliseconds limit);
    size_t ReadyCount() const;  // finished on the worker, waiting for Poll
    size_t InFlight() const;    // started and not yet handed back
    const HttpSettings& settings() const;

    // Stops the worker at once; transfers in flight end with an error at the next Poll.
    void Shutdown();

    static constexpr const char* kShutDownError = "HTTP client shut down";

private:
    struct Impl;
    std::shared_ptr<HttpRequest> Start(const std::string& url, bool post, std::string body,
                                       bool wantPicture, const HttpHeaders& headers);
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv

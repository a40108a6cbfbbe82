// The parts of the HTTP client that both back ends (libcurl on the desktop, the browser's
// fetch in the page) share: the request shapes and the blocking wait.
#include <chrono>
#include <thread>

#include "engine/platform/Http.h"

namespace qv {

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, bool wantPicture,
                                             const HttpHeaders& headers) {
    return Start(url, false, {}, wantPicture, headers);
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, const HttpForm& form,
                                              const HttpHeaders& headers) {
    return Start(url, true, form.data(), false, headers);
}

std::shared_ptr<HttpRequest> HttpClient::PostData(const std::string& url, std::string body,
                                                  const std::string& contentType,
                                                  HttpHeaders headers) {
    headers.push_back("Content-Type: " + contentType);
    return Start(url, true, std::move(body), false, headers);
}

bool HttpClient::PollUntilDone(const HttpRequest& request, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        Poll();
        if (request.isDone()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace qv

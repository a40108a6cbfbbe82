#pragma once
// The world's HTTP service: hands finished transfers back at the start of
// every frame, so results only ever change on the main thread.
#include <memory>

#include "engine/core/Sequence.h"
#include "engine/core/System.h"
#include "engine/platform/Http.h"

namespace qv {

class HttpSystem : public System {
public:
    explicit HttpSystem(HttpSettings settings = {}) : client_(settings) {}
    HttpClient& client() { return client_; }
    void FrameStart(World&) override { client_.Poll(); }
    static HttpSystem* Current();

private:
    HttpClient client_;
};

// Static-style requests on the current world; null when it has no HTTP service.
class Http {
public:
    static std::shared_ptr<HttpRequest> Get(const std::string& url, bool wantPicture = false);
    static std::shared_ptr<HttpRequest> Post(const std::string& url, const HttpForm& form);
};

// co_await WaitForRequest(request): resumes once the request is done (or is null).
inline WaitUntil WaitForRequest(std::shared_ptr<HttpRequest> r) {
    return WaitUntil([r] { return !r || r->isDone(); });
}

}  // namespace qv

// The HTTP client in a page: the browser's fetch. Transfers start on the calling
// thread and report back on it when it yields between frames; Poll hands them out.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <mutex>

#include "engine/platform/Http.h"

namespace qv {

namespace {

// One transfer on its way from Start to Poll. Start creates it, a raw pointer rides in the fetch's
// userData while the browser works, Done takes it back into a unique_ptr, and Poll destroys it
// after moving the results into the request. The owner is weak, so a job never keeps a request
// alive that its caller has let go.
struct Job {
    std::weak_ptr<HttpRequest> owner;
    std::string url;
    std::string method;
    std::string body;
    bool wantPicture = false;
    std::vector<std::string> headerParts;  // name, value, name, value ...
    std::vector<const char*> headerList;   // the same as the null-ended list fetch reads
    std::string error;
    int status = 0;
    std::string text;
    std::optional<HttpPicture> picture;
    void* client = nullptr;  // the HttpClient::Impl that started it
};

}  // namespace

struct HttpClient::Impl {
    HttpSettings settings;
    bool canFetch = false;  // false under node, which has no XMLHttpRequest
    bool shutDown = false;
    // Counts from Start until Poll hands the job out, so a transfer that has ended but was not
    // polled yet is still in flight.
    size_t inFlight = 0;
    mutable std::mutex mutex;
    std::vector<std::unique_ptr<Job>> finished;  // guarded
    std::vector<emscripten_fetch_t*> active;     // guarded; closed on shutdown

    // Takes the mutex itself, so a caller must not hold it: std::mutex is not recursive.
    void Hand(std::unique_ptr<Job> job) {
        std::lock_guard lock(mutex);
        finished.push_back(std::move(job));
    }
    static void Done(emscripten_fetch_t* fetch);
};

void HttpClient::Impl::Done(emscripten_fetch_t* fetch) {
    std::unique_ptr<Job> job(static_cast<Job*>(fetch->userData));
    auto* self = static_cast<Impl*>(job->client);
    job->status = fetch->status;
    // The first check that matches decides the error. With a limit of 1000 bytes, 1001 bytes fail
    // on size whatever the status; a 404 with a short page gives "HTTP 404" and its text is not
    // kept.
    if (fetch->numBytes > static_cast<uint64_t>(self->settings.maxResponseBytes))
        job->error =
            "response larger than " + std::to_string(self->settings.maxResponseBytes) + " bytes";
    else if (fetch->status == 0)
        job->error = fetch->statusText[0] ? fetch->statusText : "cannot reach the server";
    else if (fetch->status >= 400)
        job->error = "HTTP " + std::to_string(fetch->status);
    else
        job->text.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    if (job->wantPicture && job->error.empty() && !job->text.empty())
        job->picture = DecodeHttpPicture(job->text, self->settings.maxPicturePixels);
    {
        std::lock_guard lock(self->mutex);
        // Off the list before the close below, so Shutdown cannot pick up a handle that is already
        // freed.
        std::erase(self->active, fetch);
    }
    emscripten_fetch_close(fetch);
    self->Hand(std::move(job));
}

HttpClient::HttpClient(HttpSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = std::move(settings);
    impl_->canFetch = EM_ASM_INT({ return typeof XMLHttpRequest != 'undefined' ? 1 : 0; }) != 0;
}

HttpClient::~HttpClient() {
    Shutdown();
}

// Does not wait for the answer and returns a request on every path. A refusal is queued through
// Hand like a finished transfer, so the caller learns of success and failure the same way, at a
// later Poll.
std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, bool post, std::string body,
                                               bool wantPicture, const HttpHeaders& headers) {
    auto job = std::make_unique<Job>();
    job->url = url;
    job->method = post ? "POST" : "GET";
    job->body = std::move(body);
    job->wantPicture = wantPicture;
    job->client = impl_.get();
    bool typed = false;
    for (const std::string& h : headers) {
        size_t colon = h.find(':');
        if (colon == std::string::npos || h.find_first_of("\r\n") != std::string::npos) continue;
        std::string value = h.substr(colon + 1);
        // "X-Id:  7" becomes the parts "X-Id" and "7". A value of spaces only finds npos and is
        // erased whole, leaving an empty string.
        value.erase(0, value.find_first_not_of(' '));
        job->headerParts.push_back(h.substr(0, colon));
        job->headerParts.push_back(value);
        typed = typed || h.starts_with("Content-Type:");
    }
    if (post && !typed) {
        job->headerParts.push_back("Content-Type");
        job->headerParts.push_back("application/x-www-form-urlencoded");
    }
    auto request = std::make_shared<HttpRequest>();
    request->url_ = url;
    job->owner = request;
    ++impl_->inFlight;
    // Addresses come from server lists too: only http and https go out.
    if (impl_->shutDown || !impl_->canFetch ||
        !(url.starts_with("http://") || url.starts_with("https://"))) {
        job->error = impl_->shutDown    ? kShutDownError
                     : !impl_->canFetch ? "no network here"
                                        : "unsupported address: " + url;
        impl_->Hand(std::move(job));
        return request;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::copy_n(job->method.c_str(), job->method.size() + 1, attr.requestMethod);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // A negative setting would wrap to a huge unsigned number; it becomes 0, which means no time
    // limit.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, impl_->settings.totalTimeoutMs));
    attr.onsuccess = &Impl::Done;
    attr.onerror = &Impl::Done;
    if (post) {
        attr.requestData = job->body.data();
        attr.requestDataSize = job->body.size();
    }
    // The header list points into the job, which lives until Done.
    for (const std::string& part : job->headerParts) job->headerList.push_back(part.c_str());
    // The null ends the list. The c_str pointers are gathered only when headerParts is complete,
    // because another push_back could move the strings and leave them dangling.
    job->headerList.push_back(nullptr);
    attr.requestHeaders = job->headerList.data();
    attr.userData = job.get();
    // The transfer owns the job from here. The local pointer is empty afterwards, so the address
    // and the failure branch go through raw.
    Job* raw = job.release();
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, raw->url.c_str());
    if (!fetch) {
        std::unique_ptr<Job> failed(raw);
        failed->error = "cannot start a transfer";
        impl_->Hand(std::move(failed));
        return request;
    }
    std::lock_guard lock(impl_->mutex);
    impl_->active.push_back(fetch);
    return request;
}

void HttpClient::Poll() {
    std::vector<std::unique_ptr<Job>> done;
    {
        std::lock_guard lock(impl_->mutex);
        // Swapped out so the lock is not held while the requests are filled in.
        done.swap(impl_->finished);
    }
    for (auto& job : done) {
        if (std::shared_ptr<HttpRequest> r = job->owner.lock()) {
            r->error_ = std::move(job->error);
            r->status_ = job->status;
            r->text_ = std::move(job->text);
            r->picture_ = std::move(job->picture);
            r->done_ = true;
        }
    }
    // Jobs whose request has gone count as well. The min keeps the unsigned counter from wrapping
    // below zero.
    impl_->inFlight -= std::min(impl_->inFlight, done.size());
}

size_t HttpClient::ReadyCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->finished.size();
}

size_t HttpClient::InFlight() const {
    return impl_->inFlight;
}

const HttpSettings& HttpClient::settings() const {
    return impl_->settings;
}

void HttpClient::Shutdown() {
    if (impl_->shutDown) return;
    // Set first, so a later Start is refused with kShutDownError and a second call, such as the
    // destructor's, returns at once.
    impl_->shutDown = true;
    std::vector<emscripten_fetch_t*> open;
    {
        std::lock_guard lock(impl_->mutex);
        open.swap(impl_->active);
    }
    for (emscripten_fetch_t* fetch : open) {
        std::unique_ptr<Job> job(static_cast<Job*>(fetch->userData));
        emscripten_fetch_close(fetch);  // no callback follows
        job->error = kShutDownError;
        impl_->Hand(std::move(job));
    }
}

}  // namespace qv

/*
 * Runs HTTP transfers on one worker thread through libcurl's multi interface, while the main
 * thread only queues work and collects results. Start puts a Job into submitted, Run passes it to
 * Begin and keeps it in active, Finish turns curl's outcome into a result, and Hand puts it into
 * finished for Poll to copy into the request. The mutex guards submitted and finished; active
 * belongs to the worker alone. A request becomes done only inside Poll, so a caller that stops
 * polling never sees an end.
 */
#include "engine/platform/Http.h"

#include <curl/curl.h>
#include <signal.h>
#include <stb/stb_image.h>  // the worker's flip setting

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace qv {

// ---- client ----

namespace {

// Whichever list holds the unique_ptr owns the job, so one thread at a time works on it. The owner
// is weak so that the worker can tell when nobody keeps the request any more.
struct Job {
    std::weak_ptr<HttpRequest> owner;
    std::string url;
    bool post = false;
    std::string body;
    bool wantPicture = false;
    HttpHeaders extraHeaders;

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // Curl writes here during the transfer, so the job must keep its address; moving the
    // unique_ptr does not change it.
    char curlError[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
    size_t limit = 0;

    // The results: filled in before Hand, then moved into the request by Poll.
    std::string error;
    int status = 0;
    std::string text;
    std::optional<HttpPicture> picture;

    // The handle goes first because curl does not copy the header list it was given.
    ~Job() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// Curl's write callback. With a limit of 100 and 90 bytes stored, a chunk of 10 is kept and one of
// 11 ends the transfer; tooLarge then tells Finish why.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& job = *static_cast<Job*>(user);
    const size_t n = size * count;
    if (job.text.size() + n > job.limit) {
        job.tooLarge = true;
        return 0;  // aborts the transfer
    }
    job.text.append(data, n);
    return n;
}

}  // namespace

struct HttpClient::Impl {
    HttpSettings settings;
    CURLM* multi = nullptr;
    std::thread worker;
    std::atomic<bool> stopping{false};
    bool shutDown = false;  // main thread only
    size_t inFlight = 0;    // main thread only

    mutable std::mutex mutex;
    std::vector<std::unique_ptr<Job>> submitted;  // guarded
    std::vector<std::unique_ptr<Job>> finished;   // guarded
    std::vector<std::unique_ptr<Job>> active;     // worker only

    void Run();
    void Begin(std::unique_ptr<Job> job);
    void Finish(Job& job, CURLcode result);
    void DecodePicture(Job& job);
    // Takes the mutex itself, so it must not be called with the lock held.
    void Hand(std::unique_ptr<Job> job) {
        std::lock_guard lock(mutex);
        finished.push_back(std::move(job));
    }
};

// Runs on the worker. A job that cannot be started goes straight to finished with an error, so its
// request still completes.
void HttpClient::Impl::Begin(std::unique_ptr<Job> job) {
    job->limit = settings.maxResponseBytes;
    CURL* e = job->easy = curl_easy_init();
    if (!e) {
        job->error = "cannot start a transfer";
        Hand(std::move(job));
        return;
    }
    curl_easy_setopt(e, CURLOPT_URL, job->url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, job.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->curlError);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
    // Curl's signal-based time-outs act on the whole process and do not suit a worker thread.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Dropping a transfer must not wait for a slow name lookup to finish.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    // Addresses come from server lists too: never let them reach files or other protocols.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With a limit of 0 following is switched off, so a redirect answer is returned as it is
    // instead of failing as one redirect too many.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, settings.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(settings.maxRedirects));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, settings.totalTimeoutMs);
    // Refuses a response early when its announced length is over the limit; OnBody catches the
    // rest as it arrives.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(settings.maxResponseBytes));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, settings.userAgent.c_str());
    // Keep-alive probes notice a vanished peer when the total time-out is switched off.
    curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(e, CURLOPT_TCP_KEEPIDLE, 60L);
    curl_easy_setopt(e, CURLOPT_TCP_KEEPINTVL, 20L);
    bool typed = false;
    for (const std::string& h : job->extraHeaders) {
        // A line break would start another header, so such an entry is left out and the others
        // still go.
        if (h.find_first_of("\r\n") != std::string::npos) continue;
        job->headers = curl_slist_append(job->headers, h.c_str());
        typed = typed || h.starts_with("Content-Type:");
    }
    if (job->post) {
        // An empty Expect header stops curl from asking for a "100 Continue" before it sends a
        // larger body.
        job->headers = curl_slist_append(job->headers, "Expect:");
        if (!typed)
            job->headers =
                curl_slist_append(job->headers, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The explicit size lets a body with zero bytes in it go out whole. Curl keeps only the
        // pointer to the body, so the job has to outlive the transfer.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job->body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, job->body.c_str());
    }
    if (job->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, job->headers);
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
        job->error = "cannot start a transfer";
        Hand(std::move(job));
        return;
    }
    active.push_back(std::move(job));
}

void HttpClient::Impl::DecodePicture(Job& job) {
    job.picture = DecodeHttpPicture(job.text, settings.maxPicturePixels);
}

// The first matching case names the error. Size comes first because an aborted OnBody would
// otherwise read as a plain write error. A 404 gives "HTTP 404" and still keeps its text.
void HttpClient::Impl::Finish(Job& job, CURLcode result) {
    long status = 0;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    job.status = static_cast<int>(status);
    if (job.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        job.error = "response larger than " + std::to_string(settings.maxResponseBytes) + " bytes";
    } else if (result != CURLE_OK) {
        job.error = job.curlError[0] ? job.curlError : curl_easy_strerror(result);
    } else if (job.status >= 400) {
        job.error = "HTTP " + std::to_string(job.status);
    }
    // Decoded here on the worker to spare the frame. Bytes that are no picture leave picture empty
    // without setting an error.
    if (job.wantPicture && job.error.empty() && !job.text.empty()) DecodePicture(job);
}

void HttpClient::Impl::Run() {
    // A peer closing the socket must not kill the game through SIGPIPE.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    // Set for this thread alone, so rows come out top first whatever flip setting other threads
    // use.
    stbi_set_flip_vertically_on_load_thread(0);

    while (!stopping) {
        std::vector<std::unique_ptr<Job>> incoming;
        {
            std::lock_guard lock(mutex);
            // Swapped out so that Begin runs unlocked: it may call Hand, which locks the same
            // mutex.
            incoming.swap(submitted);
        }
        for (auto& job : incoming) Begin(std::move(job));

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(active.begin(), active.end(),
                                   [&](const auto& j) { return j->easy == msg->easy_handle; });
            if (it == active.end()) continue;
            std::unique_ptr<Job> job = std::move(*it);
            active.erase(it);
            // Read before the handle is removed, since removal invalidates msg.
            const CURLcode result = msg->data.result;
            // Must come before Hand: the job may then be destroyed on the main thread, and its
            // handle may no longer belong to multi.
            curl_multi_remove_handle(multi, job->easy);
            Finish(*job, result);
            Hand(std::move(job));
        }
        // Nobody waits for these any more; free the connection.
        for (auto it = active.begin(); it != active.end();) {
            if ((*it)->owner.expired()) {
                curl_multi_remove_handle(multi, (*it)->easy);
                // Dropped jobs are handed back too, so that Poll can take them off inFlight.
                Hand(std::move(*it));
                it = active.erase(it);
            } else {
                ++it;
            }
        }
        // Woken at once by new requests and Shutdown; the short wait only matters while
        // transfers run, so that released ones are noticed.
        curl_multi_poll(multi, nullptr, 0, active.empty() ? 5000 : 200, nullptr);
    }

    for (auto& job : active) {
        curl_multi_remove_handle(multi, job->easy);
        job->error = kShutDownError;
        Hand(std::move(job));
    }
    active.clear();
}

HttpClient::HttpClient(HttpSettings settings) : impl_(std::make_unique<Impl>()) {
    static std::once_flag curlReady;
    // Curl's global set-up has to run once before any handle exists, however many clients there
    // are.
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    impl_->settings = std::move(settings);
    impl_->multi = curl_multi_init();
    // Without a multi handle the client starts out shut down: each request then fails at the next
    // Poll, and Shutdown returns before touching the null handle.
    if (impl_->multi)
        impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
    else
        impl_->shutDown = true;
}

HttpClient::~HttpClient() {
    Shutdown();
    // Only after Shutdown has joined the worker, which uses this handle until it ends.
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

// The caller gets the only strong reference, so letting go of it cancels the transfer. After
// Shutdown the error still arrives through Poll, like any other result.
std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, bool post, std::string body,
                                               bool wantPicture, const HttpHeaders& headers) {
    auto job = std::make_unique<Job>();
    job->extraHeaders = headers;
    job->url = url;
    job->post = post;
    job->body = std::move(body);
    job->wantPicture = wantPicture;
    auto request = std::make_shared<HttpRequest>();
    request->url_ = url;
    job->owner = request;
    ++impl_->inFlight;
    if (impl_->shutDown) {
        job->error = kShutDownError;
        impl_->Hand(std::move(job));
        return request;
    }
    {
        std::lock_guard lock(impl_->mutex);
        impl_->submitted.push_back(std::move(job));
    }
    // Ends the worker's wait, which may last 5 seconds when idle.
    curl_multi_wakeup(impl_->multi);
    return request;
}

void HttpClient::Poll() {
    std::vector<std::unique_ptr<Job>> done;
    {
        std::lock_guard lock(impl_->mutex);
        // The swap keeps the lock short; the worker can go on handing over jobs while these are
        // copied.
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
    // The min keeps the unsigned count from wrapping below zero.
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

// The flag is set before the wake-up so that the worker sees it when its wait ends. Once joined,
// the worker has failed its active jobs, and those it never took from submitted are failed here.
void HttpClient::Shutdown() {
    if (impl_->shutDown) return;
    impl_->shutDown = true;
    impl_->stopping = true;
    curl_multi_wakeup(impl_->multi);
    if (impl_->worker.joinable()) impl_->worker.join();
    std::lock_guard lock(impl_->mutex);
    for (auto& job : impl_->submitted) {
        job->error = kShutDownError;
        impl_->finished.push_back(std::move(job));
    }
    impl_->submitted.clear();
}

}  // namespace qv

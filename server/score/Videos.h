#pragma once
// Shared run recordings: the game uploads its last recording (MP4) with its
// device id, the game's name and the best score; the server keeps it beside
// its database and serves a share page for it. Transport-neutral: the HTTP
// layer hands in what it parsed and sends back the answer.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace qv::score {

class HttpRouter;

struct VideoAnswer {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
};

struct VideoShelfConfig {
    std::string dir;                     // where the videos live; empty: sharing is off
    size_t maxBytes = 64u << 20;         // one upload
    std::chrono::seconds perDevice{60};  // one upload per device in this time
};

class VideoShelf {
public:
    static constexpr const char* kPath = "/videos";

    // Creates the directory. Error text, empty on success.
    std::string Open(const VideoShelfConfig& config);
    bool open() const { return !config_.dir.empty(); }
    size_t maxBytes() const { return config_.maxBytes; }

    // POST /videos?device=ID&name=TEXT&score=N with the MP4 as the body: the new id.
    VideoAnswer Upload(std::string_view device, std::string_view name, std::string_view score,
                       std::string_view body, std::chrono::system_clock::time_point now);
    // GET /videos/ID: the share page. GET /videos/ID.mp4: the video.
    VideoAnswer Page(std::string_view id) const;
    VideoAnswer File(std::string_view id) const;

    static bool IsVideoId(std::string_view id);

private:
    std::string PathOf(std::string_view id, const char* suffix) const;
    VideoShelfConfig config_;
    std::mutex mutex_;
    std::map<std::string, std::chrono::system_clock::time_point> lastUpload_;  // guarded
};

// POST /videos (with the shelf's own body cap), GET /videos/ID and /videos/ID.mp4.
void AddVideoRoutes(HttpRouter& router, VideoShelf& shelf,
                    std::function<std::chrono::system_clock::time_point()> now);

}  // namespace qv::score

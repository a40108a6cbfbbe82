#pragma once
// Shared run recordings: the game uploads its last recording (MP4) with its device id, the
// game's name and the best score; the server keeps the file beside its database, the
// video's row in it, and serves a share page for it. Every limit (per device, per address
// and day in count and bytes, the total on disk) is counted in the database and checked on
// the request's head, before a byte of the video is read.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "server/score/ClientLimits.h"
#include "server/score/SqlDatabase.h"

namespace qv::score {

class HttpRouter;
struct HttpRequest;

struct VideoAnswer {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::string file;  // sent in place of `body` when set
};

struct VideoShelfConfig {
    std::string dir;                     // where the videos live; empty: sharing is off
    size_t maxBytes = 64u << 20;         // one upload
    std::chrono::seconds perDevice{60};  // one upload per device in this time
    int perAddressDay = 30;              // uploads from one address in a day (UTC)
    uint64_t bytesPerAddressDay = 512ull << 20;
    // All videos together; past it the least watched, then the oldest, make room.
    uint64_t totalBytes = 8ull << 30;
};

class VideoShelf {
public:
    static constexpr const char* kPath = "/videos";

    // Creates the directory and the table. Error text, empty on success.
    std::string Open(const VideoShelfConfig& config, SqlDatabase* db, bool postgres,
                     ClientLimits* limits);
    bool open() const { return !config_.dir.empty(); }
    size_t maxBytes() const { return config_.maxBytes; }
    // Where upload bodies are spooled: on the same disk, so storing one is a rename.
    std::string spoolDir() const;

    // POST /videos?device=ID&name=TEXT&score=N, on its head: true when the body may come,
    // otherwise `refusal` says why.
    bool Check(std::string_view device, std::string_view name, std::string_view score,
               uint64_t bytes, const std::string& address,
               std::chrono::system_clock::time_point now, VideoAnswer& refusal);
    // The body in `spooled`, once it has all come: the new id. Gives back what Check took
    // when the video is refused or cannot be stored.
    VideoAnswer Store(std::string_view device, std::string_view name, std::string_view score,
                      const std::string& spooled, const std::string& address,
                      std::chrono::system_clock::time_point now);
    // GET /videos/ID: the share page. GET /videos/ID.mp4: the video, sent from its file.
    VideoAnswer Page(std::string_view id);
    VideoAnswer File(std::string_view id) const;

    static bool IsVideoId(std::string_view id);

private:
    std::string PathOf(std::string_view id, const char* suffix) const;
    // Takes (or with -1 gives back) an upload of `bytes` from the device's and the address's
    // allowances. A refusal when one is used up.
    bool Allow(std::string_view device, uint64_t bytes, const std::string& address, int sign,
               std::chrono::system_clock::time_point now, VideoAnswer& refusal);
    // Removes the least watched videos until `bytes` more fit. Error text.
    std::string MakeRoom(uint64_t bytes);

    VideoShelfConfig config_;
    SqlDatabase* db_ = nullptr;
    ClientLimits* limits_ = nullptr;
    std::mutex roomMutex_;  // one upload at a time makes room and adds its row
};

// POST /videos (with the shelf's own body cap), GET /videos/ID and /videos/ID.mp4.
// `clientOf` names the request's client address (behind a trusted proxy, the proxy's word).
void AddVideoRoutes(HttpRouter& router, VideoShelf& shelf,
                    std::function<std::chrono::system_clock::time_point()> now,
                    std::function<std::string(const HttpRequest&)> clientOf);

}  // namespace qv::score

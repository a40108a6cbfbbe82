/*
 * Stores uploaded MP4 videos in a directory and serves them back with a small HTML page for each.
 * An upload becomes two files under a random id, the video and a JSON note with name, score and
 * time; the page is built from the note and plays the video. The upload times per device live in
 * memory under a mutex, while the files are written and read outside it. AddVideoRoutes connects
 * all this to the HTTP router.
 */
#include "server/score/Videos.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>

#include "server/score/HtmlText.h"
#include "server/score/http/HttpRouter.h"

namespace qv::score {

namespace {

// Each byte becomes two digits, so an id is 32 characters long.
constexpr size_t kIdBytes = 16;
constexpr size_t kNameMax = 100;
constexpr size_t kRateEntriesMax = 100000;

VideoAnswer Text(int status, std::string text) {
    return VideoAnswer{status, "text/plain; charset=utf-8", std::move(text)};
}

// Accepts lowercase digits only, matching what NewId produces.
bool IsHex(std::string_view s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Each byte gives its high four bits first: 0xa7 becomes "a7".
std::string NewId() {
    static const char digits[] = "0123456789abcdef";
    std::random_device random;
    std::string id;
    for (size_t i = 0; i < kIdBytes; ++i) {
        const unsigned byte = random() & 0xff;
        id += digits[byte >> 4];
        id += digits[byte & 15];
    }
    return id;
}

// Whole file or nothing: written aside, flushed, then renamed into place.
bool WriteWhole(const std::string& path, std::string_view data) {
    const std::string tmp = path + ".tmp";
    // Readable and writable by the owner only; a leftover temporary file is emptied and reused.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    // write may take only part of the data, so the loop goes on from where it stopped. An error
    // leaves `done` short, which fails the check below.
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // Flushed before the rename, or a crash could leave the final name on a file whose data never
    // reached the disk.
    const bool ok = done == data.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the sequence: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 matches no pattern and gives 0, which is refused.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        // Continuation bytes have 10 as their top two bits.
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        if (n == 1 && c < 0x20) return false;  // no control characters in a name
        i += n;
    }
    return true;
}

}  // namespace

bool VideoShelf::IsVideoId(std::string_view id) {
    return IsHex(id, kIdBytes * 2);
}

// The configuration is taken over only when the directory exists or could be made, so a failed
// Open leaves the previous one in place. An empty directory name is accepted and creates nothing.
std::string VideoShelf::Open(const VideoShelfConfig& config) {
    std::error_code ec;
    if (!config.dir.empty()) {
        std::filesystem::create_directories(config.dir, ec);
        if (ec) return "cannot create the video directory " + config.dir + ": " + ec.message();
    }
    config_ = config;
    return {};
}

// Joins the id into the path unchecked, so callers pass only an id made by NewId or accepted by
// IsVideoId.
std::string VideoShelf::PathOf(std::string_view id, const char* suffix) const {
    return config_.dir + "/" + std::string(id) + suffix;
}

// Checks the request first, then claims the device's upload slot, and only then touches the disk,
// so a malformed request does not cost the player a turn. The answer's text is the new id on
// success.
VideoAnswer VideoShelf::Upload(std::string_view device, std::string_view name,
                               std::string_view score, std::string_view body,
                               std::chrono::system_clock::time_point now) {
    if (!open()) return Text(503, "Error: video sharing is off on this server");
    if (!IsHex(device, 32)) return Text(400, "Error: device must be 32 hexadecimal digits");
    if (name.size() > kNameMax || !ValidUtf8(name))
        return Text(400, "Error: name must be UTF-8 text of at most 100 bytes");
    // At most 12 digits, so the conversion with stoll below cannot overflow.
    if (score.empty() || score.size() > 12 ||
        score.find_first_not_of("0123456789") != std::string_view::npos)
        return Text(400, "Error: score must be a whole number");
    if (body.size() > config_.maxBytes) return Text(413, "Error: the video is too large");
    // An MP4 file opens with its "ftyp" box.
    if (body.size() < 12 || body.substr(4, 4) != "ftyp")
        return Text(400, "Error: the body is not an MP4 video");
    {
        // Held only for this block; a slow disk write does not block other devices.
        std::lock_guard lock(mutex_);
        auto it = lastUpload_.find(std::string(device));
        if (it != lastUpload_.end() && now - it->second < config_.perDevice)
            return Text(429, "Error: one video a minute per device, try again later");
        // Runs only once the table is large. Entries older than the interval no longer refuse
        // anyone, so dropping them changes no answer.
        if (lastUpload_.size() >= kRateEntriesMax) {
            std::erase_if(lastUpload_,
                          [&](const auto& e) { return now - e.second >= config_.perDevice; });
        }
        // Claimed before the write, so a second upload from the device is refused while the first
        // is still being stored.
        lastUpload_[std::string(device)] = now;
    }
    const std::string id = NewId();
    nlohmann::json about = {
        {"name", std::string(name)},
        {"score", std::stoll(std::string(score))},
        {"time", std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count()}};
    // The video goes first: Page needs the note, so a page cannot appear before its video is in
    // place.
    if (!WriteWhole(PathOf(id, ".mp4"), body) || !WriteWhole(PathOf(id, ".json"), about.dump())) {
        std::remove(PathOf(id, ".mp4").c_str());
        std::lock_guard lock(mutex_);
        lastUpload_.erase(std::string(device));  // not the player's fault: let them retry
        return Text(503, "Error: the video could not be stored");
    }
    return Text(200, id);
}

// Loads the whole video into memory for the answer. A malformed id and a missing file give the
// same 404.
VideoAnswer VideoShelf::File(std::string_view id) const {
    if (!open() || !IsVideoId(id)) return Text(404, "Error: no such video");
    std::ifstream in(PathOf(id, ".mp4"), std::ios::binary);
    if (!in) return Text(404, "Error: no such video");
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return VideoAnswer{200, "video/mp4", std::move(data)};
}

VideoAnswer VideoShelf::Page(std::string_view id) const {
    if (!open() || !IsVideoId(id)) return Text(404, "Error: no such video");
    std::ifstream in(PathOf(id, ".json"));
    if (!in) return Text(404, "Error: no such video");
    // Parsing without exceptions: a damaged note yields a value that is not an object, and the
    // page falls back to the default name and a score of 0.
    nlohmann::json about = nlohmann::json::parse(in, nullptr, false);
    std::string name = "Quorvane";
    long long score = 0;
    if (about.is_object()) {
        if (about.contains("name") && about["name"].is_string()) name = about["name"];
        if (about.contains("score") && about["score"].is_number_integer()) score = about["score"];
    }
    // The name is text from the uploader and goes into the markup twice, so it is escaped once
    // here. The id needs no escaping, as it is only hexadecimal digits.
    const std::string title = HtmlEscape(name);
    // A relative link: the page's address ends in the id, so the browser looks for the video
    // beside it under the same path.
    const std::string video = std::string(id) + ".mp4";
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>" +
        title +
        " — a run to watch</title>"
        "<style>body{margin:0;background:#1b1340;color:#fff;font-family:'DejaVu Sans',sans-serif;"
        "text-align:center}h1{color:#ffc93c;margin:24px 0 4px;font-size:40px}"
        "p{margin:4px 0 16px;font-size:20px;color:#f4e9d8}video{max-width:94vw;max-height:76vh;"
        "border:4px solid #ffc93c;border-radius:14px;background:#000}"
        "a{color:#7fd4ff}</style></head><body>"
        "<h1>" +
        title + "</h1><p>Best score: <b>" + std::to_string(score) +
        "</b></p>"
        "<video src=\"" +
        video +
        "\" controls autoplay muted playsinline loop></video>"
        "<p><a href=\"" +
        video + "\" download>Download the video</a></p></body></html>\n";
    return VideoAnswer{200, "text/html; charset=utf-8", std::move(page)};
}

namespace {

void Send(HttpResponse& res, VideoAnswer answer) {
    res.status = answer.status;
    res.contentType = std::move(answer.contentType);
    res.body = std::move(answer.body);
}

// A missing parameter reads as empty. Upload then refuses an empty device or score but accepts an
// empty name.
std::string_view ParamOf(const HttpRequest& req, std::string_view name) {
    const std::string* value = req.Param(name);
    return value ? std::string_view(*value) : std::string_view();
}

}  // namespace

// The handlers keep a reference to `shelf`, which has to outlive the router, and their own copy of
// `now`. The body limit is read once, at registration.
void AddVideoRoutes(HttpRouter& router, VideoShelf& shelf,
                    std::function<std::chrono::system_clock::time_point()> now) {
    router.Add(
        "POST", VideoShelf::kPath,
        [&shelf, now](const HttpRequest& q, HttpResponse& s) {
            Send(s, shelf.Upload(ParamOf(q, "device"), ParamOf(q, "name"), ParamOf(q, "score"),
                                 q.body, now()));
        },
        shelf.maxBytes());
    router.Add("GET", std::string(VideoShelf::kPath) + "/*",
               [&shelf](const HttpRequest& q, HttpResponse& s) {
                   std::string_view name = q.path;
                   // Drops the route's prefix and the slash after it, leaving the id with or
                   // without ".mp4".
                   name.remove_prefix(std::string_view(VideoShelf::kPath).size() + 1);
                   constexpr std::string_view kMp4 = ".mp4";
                   // Strictly longer, so a bare ".mp4" is not taken for a video with an empty id;
                   // it goes to Page, which answers 404.
                   if (name.size() > kMp4.size() && name.ends_with(kMp4)) {
                       name.remove_suffix(kMp4.size());
                       Send(s, shelf.File(name));
                       // Set only on success, so that a 404 is not cached for a day.
                       if (s.status == 200) s.SetHeader("Cache-Control", "max-age=86400");
                   } else {
                       Send(s, shelf.Page(name));
                   }
               });
}

}  // namespace qv::score

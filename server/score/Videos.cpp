/*
 * Takes in uploaded MP4 recordings, keeps them within a disk budget and serves them back as a
 * share page or a raw file. An upload passes two steps: Check judges the request head and charges
 * the allowances, then Store inspects the spooled body, makes room, moves the file into place and
 * adds its row. Page reads the table, while File looks only at the disk. Open must succeed before
 * any of this works, because config_.dir doubles as the on switch. AddVideoRoutes ties the steps
 * to the router.
 */
#include "server/score/Videos.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "server/protocol/NameRule.h"
#include "server/score/HtmlText.h"
#include "server/score/http/HttpRouter.h"

namespace qv::score {

namespace {

// 16 bytes make ids of 32 hexadecimal digits. IsVideoId demands exactly that length, so changing
// this turns away the links already shared.
constexpr size_t kIdBytes = 16;
// In bytes, not characters; the refusal text in Check repeats the number.
constexpr size_t kNameMax = 100;
constexpr const char* kDefaultName = "Quorvane";
constexpr auto kDay = std::chrono::hours(24);

// Runs at every start, hence IF NOT EXISTS. The bytes column is what MakeRoom sums, and the index
// follows its eviction order, views first and then created.
constexpr const char* kVideoSchema = R"(
CREATE TABLE IF NOT EXISTS videos (
    id      TEXT PRIMARY KEY,
    device  TEXT NOT NULL,
    address TEXT NOT NULL,
    name    TEXT NOT NULL,
    score   BIGINT NOT NULL,
    bytes   BIGINT NOT NULL,
    created BIGINT NOT NULL,
    views   BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS videos_by_expiry ON videos (views, created);
)";

VideoAnswer Text(int status, std::string text) {
    return VideoAnswer{status, "text/plain; charset=utf-8", std::move(text), {}};
}

// Only lowercase digits pass: "0a" with length 2 does, "0A" does not. Since '/' and '.' fail too,
// a string accepted here can be joined into a path without leaving the directory.
bool IsHex(std::string_view s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewId() {
    static const char digits[] = "0123456789abcdef";
    std::random_device random;
    std::string id;
    for (size_t i = 0; i < kIdBytes; ++i) {
        const unsigned byte = random() & 0xff;
        // High half first: byte 0xa7 adds 'a' and then '7', so small bytes keep their leading zero
        // and the length never varies.
        id += digits[byte >> 4];
        id += digits[byte & 15];
    }
    return id;
}

// An MP4 file opens with its "ftyp" box.
bool LooksLikeMp4(const std::string& path, uint64_t& bytes) {
    std::ifstream in(path, std::ios::binary);
    char head[12] = {};
    // Needs 12 whole bytes, so a shorter file fails here; Check applies the same minimum to the
    // declared length.
    if (!in.read(head, sizeof head)) return false;
    std::error_code ec;
    bytes = std::filesystem::file_size(path, ec);
    // The first four bytes of a box are its size and the next four its type, so the type is
    // compared at offset 4.
    return !ec && std::string_view(head + 4, 4) == "ftyp";
}

// Flushes through a descriptor of its own, since whoever wrote the file has already closed theirs.
// A failed open counts as a failed sync.
bool SyncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

int64_t Seconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// The name as shown; false when it cannot be one.
bool ShownName(std::string_view name, std::string& shown) {
    if (!protocol::CleanName(name, kNameMax, shown)) return false;
    // A name that cleans down to nothing is not an error; it takes the default.
    if (shown.empty()) shown = kDefaultName;
    return true;
}

}  // namespace

// File and Page test this before they build a path from text the client sent.
bool VideoShelf::IsVideoId(std::string_view id) {
    return IsHex(id, kIdBytes * 2);
}

std::string VideoShelf::Open(const VideoShelfConfig& config, SqlDatabase* db, bool postgres,
                             ClientLimits* limits) {
    db_ = db;
    limits_ = limits;
    // No directory means sharing is off, which is a success: config_ stays unset and open() stays
    // false.
    if (config.dir.empty()) return {};
    std::error_code ec;
    std::filesystem::create_directories(config.dir + "/.incoming", ec);
    if (ec) return "cannot create the video directory " + config.dir + ": " + ec.message();
    // Bodies of uploads cut off before a restart.
    for (const auto& entry : std::filesystem::directory_iterator(config.dir + "/.incoming", ec))
        std::filesystem::remove(entry.path(), ec);
    // On PostgreSQL, servers starting together could collide even on CREATE TABLE IF NOT EXISTS.
    // The advisory lock lets one through at a time and is released by the COMMIT, so it has to be
    // taken inside the same transaction.
    std::string schema = postgres ? std::string("BEGIN; SELECT pg_advisory_xact_lock(8470004);") +
                                        kVideoSchema + "COMMIT;"
                                  : std::string(kVideoSchema);
    if (std::string error = db_->Script(schema); !error.empty())
        return "cannot create the videos table: " + error;
    // Set last, so that after any failure above open() still says false and requests are turned
    // away instead of meeting a missing table.
    config_ = config;
    return {};
}

// Empty until Open has succeeded. HttpListener refuses uploads when its spool directory is empty.
std::string VideoShelf::spoolDir() const {
    return open() ? config_.dir + "/.incoming" : std::string();
}

std::string VideoShelf::PathOf(std::string_view id, const char* suffix) const {
    return config_.dir + "/" + std::string(id) + suffix;
}

bool VideoShelf::Allow(std::string_view device, uint64_t bytes, const std::string& address,
                       int sign, std::chrono::system_clock::time_point now, VideoAnswer& refusal) {
    struct Allowance {
        // The prefix keeps the counters apart: one address has both a count of videos and a count
        // of bytes.
        std::string key;
        std::chrono::seconds window;
        int64_t amount, limit;
        const char* refusal;
    } allowances[] = {
        {"video-device:" + std::string(device), config_.perDevice, 1, 1,
         "Error: one video a minute per device, try again later"},
        {"video-address:" + address, kDay, 1, config_.perAddressDay,
         "Error: too many videos from this address today"},
        {"video-bytes:" + address, kDay, static_cast<int64_t>(bytes),
         static_cast<int64_t>(config_.bytesPerAddressDay),
         "Error: too many video bytes from this address today"},
    };
    // The allowances are taken one by one, not as a unit. If the third (i = 2) is refused, the
    // loop below returns the first two, so a refused upload costs its sender nothing.
    for (size_t i = 0; i < std::size(allowances); ++i) {
        const Allowance& a = allowances[i];
        bool allowed = false;
        std::string error = limits_->Take(a.key, a.window, sign * a.amount, a.limit, now, allowed);
        // When giving back, every allowance is tried whatever the outcome of the others, and no
        // refusal is written.
        if (sign < 0) continue;
        if (error.empty() && allowed) continue;
        // Give back what this upload already took.
        for (size_t k = 0; k < i; ++k) {
            bool ignored = false;
            limits_->Take(allowances[k].key, allowances[k].window, -allowances[k].amount,
                          allowances[k].limit, now, ignored);
        }
        // A used-up allowance is the client's matter (429); a failing counter is the server's
        // (503), and the upload is refused rather than let through uncounted.
        refusal = error.empty() ? Text(429, a.refusal)
                                : Text(503, "Error: the video cannot be stored just now");
        return false;
    }
    return true;
}

bool VideoShelf::Check(std::string_view device, std::string_view name, std::string_view score,
                       uint64_t bytes, const std::string& address,
                       std::chrono::system_clock::time_point now, VideoAnswer& refusal) {
    std::string shown;
    // The cheap tests come first and Allow last, so a malformed request uses up no allowance. A
    // score of at most 12 digits always fits the BIGINT column and the long long in Page. The size
    // test against totalBytes also guarantees that MakeRoom can succeed by emptying the shelf.
    if (!open())
        refusal = Text(503, "Error: video sharing is off on this server");
    else if (!IsHex(device, 32))
        refusal = Text(400, "Error: device must be 32 hexadecimal digits");
    else if (!ShownName(name, shown))
        refusal = Text(400, "Error: name must be UTF-8 text of at most 100 bytes");
    else if (score.empty() || score.size() > 12 ||
             score.find_first_not_of("0123456789") != std::string_view::npos)
        refusal = Text(400, "Error: score must be a whole number");
    else if (bytes > config_.maxBytes || bytes > config_.totalBytes)
        refusal = Text(413, "Error: the video is too large");
    else if (bytes < 12)
        refusal = Text(400, "Error: the body is not an MP4 video");
    else
        return Allow(device, bytes, address, 1, now, refusal);
    return false;
}

// Evicts one video per round and counts again. With a total of 100, 90 used and 30 coming,
// removing a video of 20 leaves 70 + 30 = 100, which just fits. The caller holds roomMutex_, or
// the sum could be stale by the time the new row is added.
std::string VideoShelf::MakeRoom(uint64_t bytes) {
    for (;;) {
        std::vector<SqlRow> rows;
        if (std::string e = db_->Run("SELECT COALESCE(SUM(bytes), 0) FROM videos", {}, &rows);
            !e.empty())
            return e;
        uint64_t used = rows.empty() || !rows[0][0] ? 0 : std::stoull(*rows[0][0]);
        if (used + bytes <= config_.totalBytes) return {};
        rows.clear();
        if (std::string e =
                db_->Run("SELECT id FROM videos ORDER BY views, created LIMIT 1", {}, &rows);
            !e.empty())
            return e;
        // An empty table sums to 0, so this is met only when `bytes` alone exceeds the total,
        // which Check has already ruled out.
        if (rows.empty()) return "no room for videos";
        const std::string id = rows[0][0].value_or("");
        std::vector<SqlValue> params{id};
        // The row goes before the file: if the delete fails, the video is still whole and still
        // counted.
        if (std::string e = db_->Run("DELETE FROM videos WHERE id = $1", params); !e.empty())
            return e;
        std::remove(PathOf(id, ".mp4").c_str());
    }
}

VideoAnswer VideoShelf::Store(std::string_view device, std::string_view name,
                              std::string_view score, const std::string& spooled,
                              const std::string& address,
                              std::chrono::system_clock::time_point now) {
    std::string shown;
    // The result can be ignored because Check accepted the same name on the request head; this
    // only rebuilds the cleaned text.
    ShownName(name, shown);
    uint64_t bytes = 0;
    auto giveBack = [&](VideoAnswer answer) {
        VideoAnswer ignored;
        std::error_code ec;
        Allow(device, std::filesystem::file_size(spooled, ec), address, -1, now, ignored);
        return answer;
    };
    if (!LooksLikeMp4(spooled, bytes))
        return giveBack(Text(400, "Error: the body is not an MP4 video"));
    const std::string id = NewId();
    // Held from the count to the insert. With 90 of 100 used, two uploads of 10 could otherwise
    // both see room and end at 110.
    std::lock_guard lock(roomMutex_);
    if (std::string e = MakeRoom(bytes); !e.empty()) {
        std::fprintf(stderr, "score server: videos: %s\n", e.c_str());
        return giveBack(Text(503, "Error: the video could not be stored"));
    }
    // Synced before the rename, so the final name does not appear ahead of the contents. The
    // rename works because the spool directory lies inside the video directory, on the same disk.
    // A body that is not moved is unlinked by the listener after the handler returns.
    if (!SyncFile(spooled) || std::rename(spooled.c_str(), PathOf(id, ".mp4").c_str()) != 0)
        return giveBack(Text(503, "Error: the video could not be stored"));
    std::vector<SqlValue> row{id,
                              std::string(device),
                              address,
                              shown,
                              std::string(score),
                              std::to_string(bytes),
                              std::to_string(Seconds(now))};
    // The numbers are bound as text, hence the casts. The row is added only once the file is in
    // place, and views starts at its default of 0.
    if (std::string e = db_->Run("INSERT INTO videos (id, device, address, name, score, bytes, "
                                 "created) VALUES ($1, $2, $3, $4, CAST($5 AS BIGINT), "
                                 "CAST($6 AS BIGINT), CAST($7 AS BIGINT))",
                                 row);
        !e.empty()) {
        std::fprintf(stderr, "score server: videos: %s\n", e.c_str());
        // Without a row the file would take up disk that MakeRoom neither counts nor can free.
        std::remove(PathOf(id, ".mp4").c_str());
        return giveBack(Text(503, "Error: the video could not be stored"));
    }
    return Text(200, id);
}

// Does not touch the database, so fetching the file adds no view; only Page counts one.
VideoAnswer VideoShelf::File(std::string_view id) const {
    if (!open() || !IsVideoId(id)) return Text(404, "Error: no such video");
    std::string path = PathOf(id, ".mp4");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Text(404, "Error: no such video");
    VideoAnswer answer{200, "video/mp4", {}, std::move(path)};
    return answer;
}

VideoAnswer VideoShelf::Page(std::string_view id) {
    if (!open() || !IsVideoId(id)) return Text(404, "Error: no such video");
    std::vector<SqlValue> params{std::string(id)};
    std::vector<SqlRow> rows;
    if (std::string e = db_->Run("SELECT name, score FROM videos WHERE id = $1", params, &rows);
        !e.empty())
        return Text(503, "Error: the video cannot be read just now");
    std::string name = kDefaultName;
    long long score = 0;
    if (!rows.empty()) {
        // The result is dropped on purpose of the flow: a view that cannot be counted does not
        // keep the page from being shown.
        db_->Run("UPDATE videos SET views = views + 1 WHERE id = $1", params);
        name = rows[0][0].value_or(kDefaultName);
        score = std::stoll(rows[0][1].value_or("0"));
    } else {
        // Shared before the table held them: the about file beside the video.
        std::ifstream in(PathOf(id, ".json"));
        if (!in) return Text(404, "Error: no such video");
        // With exceptions off, broken JSON yields a discarded value that is not an object, so the
        // page still appears with the default name and a score of 0.
        nlohmann::json about = nlohmann::json::parse(in, nullptr, false);
        if (about.is_object()) {
            if (about.contains("name") && about["name"].is_string())
                name = protocol::VisibleText(about["name"].get<std::string>());
            if (about.contains("score") && about["score"].is_number_integer())
                score = about["score"];
        }
    }
    // The name is text chosen by the uploader and must be escaped before it enters the markup,
    // where it is used twice.
    const std::string title = HtmlEscape(name);
    // A relative link: from /videos/ID it resolves to /videos/ID.mp4, the route that File answers.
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
    return VideoAnswer{200, "text/html; charset=utf-8", std::move(page), {}};
}

namespace {

void Send(HttpResponse& res, VideoAnswer answer) {
    res.status = answer.status;
    res.contentType = std::move(answer.contentType);
    res.body = std::move(answer.body);
    res.bodyFile = std::move(answer.file);
    // Drops the "Error: " prefix: in "Error: no such video" the first space is at 6, so the reason
    // starts at 7. A body without a space is kept whole, as npos + 1 wraps to 0.
    if (res.status >= 400) res.reason = res.body.substr(res.body.find(' ') + 1);
}

// The view points into the request and must not outlive it. A missing parameter reads the same as
// an empty one.
std::string_view ParamOf(const HttpRequest& req, std::string_view name) {
    const std::string* value = req.Param(name);
    return value ? std::string_view(*value) : std::string_view();
}

// A missing or non-numeric length becomes 0, which Check refuses as too short.
uint64_t DeclaredLength(const HttpRequest& req) {
    const std::string* length = req.Header("Content-Length");
    return length ? std::strtoull(length->c_str(), nullptr, 10) : 0;
}

}  // namespace

void AddVideoRoutes(HttpRouter& router, VideoShelf& shelf,
                    std::function<std::chrono::system_clock::time_point()> now,
                    std::function<std::string(const HttpRequest&)> clientOf) {
    // The shelf is captured by reference and must outlive the router. Its maxBytes() is read once,
    // here, so Open has to come first for a configured cap to apply.
    router.AddUpload(
        "POST", VideoShelf::kPath,
        [&shelf, now, clientOf](const HttpRequest& q, HttpResponse& s) {
            VideoAnswer refusal;
            if (shelf.Check(ParamOf(q, "device"), ParamOf(q, "name"), ParamOf(q, "score"),
                            DeclaredLength(q), clientOf(q), now(), refusal))
                return true;
            Send(s, std::move(refusal));
            // False stops the upload before its body is read; the listener sends the refusal and
            // ends the connection.
            return false;
        },
        [&shelf, now, clientOf](const HttpRequest& q, HttpResponse& s) {
            Send(s, shelf.Store(ParamOf(q, "device"), ParamOf(q, "name"), ParamOf(q, "score"),
                                q.bodyFile, clientOf(q), now()));
        },
        shelf.maxBytes());
    router.Add("GET", std::string(VideoShelf::kPath) + "/*",
               [&shelf](const HttpRequest& q, HttpResponse& s) {
                   std::string_view name = q.path;
                   name.remove_prefix(std::string_view(VideoShelf::kPath).size() + 1);
                   constexpr std::string_view kMp4 = ".mp4";
                   // A bare ".mp4" has no id before the suffix and falls through to Page, which
                   // answers 404.
                   if (name.size() > kMp4.size() && name.ends_with(kMp4)) {
                       name.remove_suffix(kMp4.size());
                       Send(s, shelf.File(name));
                       // A stored video does not change under its id, so clients may keep it for a
                       // day. A 404 gets no such header.
                       if (s.status == 200) s.SetHeader("Cache-Control", "max-age=86400");
                   } else {
                       Send(s, shelf.Page(name));
                   }
               });
}

}  // namespace qv::score

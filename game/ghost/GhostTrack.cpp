/*
 * Turns a recorded run into one checksummed byte string and back, and stores it on disk. Writer
 * and Reader mirror each other, so the order of calls in EncodeGhostTrack is the file layout and
 * DecodeGhostTrack must follow it exactly. Loading reads under a size cap, decodes, and puts the
 * path in front of the error text. Decoding fills a local track and hands it over only at the very
 * end, so a failed load leaves the caller's track as it was.
 */
#include "game/ghost/GhostTrack.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "engine/platform/AtomicFile.h"

namespace qv {

namespace {

constexpr char kMagic[8] = {'Q', 'V', 'G', 'H', 'O', 'S', 'T', 0};
// Bytes of one stored frame: six floats (24), the coins (4), the clip index and the over flag (1
// each), 30 in all. It must change together with the frame loops of encoder and decoder, since the
// decoder's size check multiplies by it.
constexpr size_t kFrameBytes = 4 * 6 + 4 + 1 + 1;
// The clip count and a frame's clip index are each stored in one byte.
constexpr size_t kMaxClips = 255;
constexpr size_t kMaxStreetValue = 4096;  // the segment codes of the track's resume point

// Table-driven CRC-32 with the reflected polynomial; the table is built once, on the first call.
uint32_t Crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

class Writer {
public:
    std::string out;
    // The argument's type decides how many bytes go out, so callers cast counts to the width the
    // decoder reads.
    template <class T>
    void Put(T v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        // Little-endian on disk whatever the machine.
        if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof(T));
        out.append(reinterpret_cast<const char*>(b), sizeof(T));
    }
    void PutText(const std::string& s) {
        // The length prefix has 16 bits; callers cut their text first, to 4096 characters at most,
        // so it does not wrap.
        Put(static_cast<uint16_t>(s.size()));
        out += s;
    }
};

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    // Once false it stays false, so a caller may run several reads and test once afterwards; a
    // failed Get yields zero and does not advance.
    bool ok = true;
    template <class T>
    T Get() {
        T v{};
        if (in_.size() - pos_ < sizeof(T)) {
            ok = false;
            return v;
        }
        unsigned char b[sizeof(T)];
        std::memcpy(b, in_.data() + pos_, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof(T));
        std::memcpy(&v, b, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }
    std::string GetText(size_t limit) {
        const uint16_t n = Get<uint16_t>();
        if (!ok || n > limit || in_.size() - pos_ < n) {
            ok = false;
            return {};
        }
        std::string s(in_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    size_t left() const { return in_.size() - pos_; }

private:
    std::string_view in_;
    size_t pos_ = 0;
};

}  // namespace

// Finds the first frame later than t and steps back one. With times 0, 0.5 and 1, t = 0.7 finds
// index 2 and gives 1; among equal times the last wins. The frames must be sorted by time.
size_t GhostTrack::FrameAt(float t) const {
    auto after = std::upper_bound(frames.begin(), frames.end(), t,
                                  [](float v, const GhostFrame& f) { return v < f.time; });
    return after == frames.begin() ? 0 : static_cast<size_t>(after - frames.begin()) - 1;
}

// Adds the name on first use. With 255 names held, a new one is not added and maps to index 0.
uint8_t GhostTrack::ClipIndex(const std::string& clip) {
    auto it = std::find(clips.begin(), clips.end(), clip);
    if (it != clips.end()) return static_cast<uint8_t>(it - clips.begin());
    if (clips.size() >= kMaxClips) return 0;
    clips.push_back(clip);
    return static_cast<uint8_t>(clips.size() - 1);
}

std::string EncodeGhostTrack(const GhostTrack& track) {
    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.Put(GhostTrack::kVersion);
    w.Put(track.seed);
    w.Put(track.scene);
    w.PutText(track.name.substr(0, GhostTrack::kMaxName));
    w.PutText(track.character.substr(0, GhostTrack::kMaxName));
    const size_t street = std::min<size_t>(track.street.size(), 32);
    w.Put(static_cast<uint8_t>(street));
    for (size_t i = 0; i < street; ++i) {
        w.PutText(track.street[i].first.substr(0, GhostTrack::kMaxName));
        w.PutText(track.street[i].second.substr(0, kMaxStreetValue));
    }
    const size_t clips = std::min(track.clips.size(), kMaxClips);
    w.Put(static_cast<uint8_t>(clips));
    for (size_t i = 0; i < clips; ++i) w.PutText(track.clips[i].substr(0, GhostTrack::kMaxName));
    const size_t frames = std::min(track.frames.size(), GhostTrack::kMaxFrames);
    w.Put(static_cast<uint32_t>(frames));
    for (size_t i = 0; i < frames; ++i) {
        const GhostFrame& f = track.frames[i];
        w.Put(f.time), w.Put(f.x), w.Put(f.y), w.Put(f.distance), w.Put(f.score);
        w.Put(f.clipTime), w.Put(f.coins), w.Put(f.clip), w.Put(static_cast<uint8_t>(f.over));
    }
    w.Put(track.finalScore);
    w.Put(track.finalCoins);
    w.Put(track.finalDistance);
    // The sum covers everything written so far, magic included, and is computed before its own
    // four bytes are appended.
    w.Put(Crc32(w.out));
    return std::move(w.out);
}

bool DecodeGhostTrack(const std::string& bytes, GhostTrack& out, std::string& error) {
    if (bytes.size() < sizeof kMagic + 2 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a ghost file";
        return false;
    }
    Reader r(std::string_view(bytes).substr(sizeof kMagic));
    const uint16_t version = r.Get<uint16_t>();
    // Tested before the checksum, so a file in another format is reported by its version.
    if (version != GhostTrack::kVersion) {
        error = "ghost format " + std::to_string(version) + " is not supported (this game reads " +
                std::to_string(GhostTrack::kVersion) + ")";
        return false;
    }
    // The checksum first: a damaged file says so rather than whatever its damage looks like.
    const size_t body = bytes.size() - 4;
    if (bytes.size() < sizeof kMagic + 2 + 4 ||
        Reader(std::string_view(bytes).substr(body)).Get<uint32_t>() !=
            Crc32(std::string_view(bytes).substr(0, body))) {
        error = "ghost file is damaged or cut short (checksum)";
        return false;
    }
    GhostTrack t;
    t.seed = r.Get<uint64_t>();
    t.scene = r.Get<int32_t>();
    t.name = r.GetText(GhostTrack::kMaxName);
    t.character = r.GetText(GhostTrack::kMaxName);
    const uint8_t street = r.Get<uint8_t>();
    for (int i = 0; r.ok && i < street; ++i) {
        // Two statements keep key before value; as arguments of one call their order would be
        // unspecified.
        std::string key = r.GetText(GhostTrack::kMaxName);
        std::string value = r.GetText(kMaxStreetValue);
        t.street.emplace_back(std::move(key), std::move(value));
    }
    const uint8_t clips = r.Get<uint8_t>();
    for (int i = 0; r.ok && i < clips; ++i) t.clips.push_back(r.GetText(GhostTrack::kMaxName));
    const uint32_t frames = r.Get<uint32_t>();
    if (r.ok && frames > GhostTrack::kMaxFrames) {
        error = "ghost has " + std::to_string(frames) + " frames, more than an hour";
        return false;
    }
    // What remains must be the frames plus 16 bytes: three final values and the checksum, four
    // each. Two frames need 2 * 30 + 16 = 76. This runs before the resize, so a false count
    // allocates nothing, and the frame reads below cannot run short.
    if (!r.ok || r.left() != static_cast<size_t>(frames) * kFrameBytes + 16) {
        error = "ghost file is malformed (its sizes do not add up)";
        return false;
    }
    t.frames.resize(frames);
    // Starting at 0 also rejects a negative first time, and the negated comparison below rejects
    // NaN. Equal times pass. With an empty clip list any index is accepted.
    float lastTime = 0;
    for (GhostFrame& f : t.frames) {
        f.time = r.Get<float>(), f.x = r.Get<float>(), f.y = r.Get<float>();
        f.distance = r.Get<float>(), f.score = r.Get<float>(), f.clipTime = r.Get<float>();
        f.coins = r.Get<int32_t>();
        f.clip = r.Get<uint8_t>();
        f.over = r.Get<uint8_t>() != 0;
        // Times must run forward for the playback's search; a clip index must name a clip.
        if (!(f.time >= lastTime) || (f.clip >= t.clips.size() && !t.clips.empty())) {
            error = "ghost frames are out of order or name no clip";
            return false;
        }
        lastTime = f.time;
    }
    t.finalScore = r.Get<int32_t>();
    t.finalCoins = r.Get<int32_t>();
    t.finalDistance = r.Get<float>();
    out = std::move(t);
    return true;
}

bool SaveGhostTrack(const std::string& path, const GhostTrack& track, std::string& error) {
    return AtomicFile::Write(path, EncodeGhostTrack(track), true, error) ==
           AtomicFile::WriteResult::ok;
}

bool LoadGhostTrack(const std::string& path, GhostTrack& out, std::string& error) {
    std::string bytes;
    // Rounded-up room for the largest file the encoder writes: a clip name takes at most 66 bytes
    // with its length, a street pair 4164.
    const size_t limit = 64 + GhostTrack::kMaxFrames * kFrameBytes + 256 * 70 + 32 * 4200;
    switch (AtomicFile::Read(path, bytes, limit, error)) {
        case AtomicFile::ReadResult::ok:
            break;
        case AtomicFile::ReadResult::missing:
            error = path + ": no such file";
            return false;
        case AtomicFile::ReadResult::tooLarge:
            error = path + ": too large for a ghost";
            return false;
        default:
            error = path + ": " + error;
            return false;
    }
    if (!DecodeGhostTrack(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace qv

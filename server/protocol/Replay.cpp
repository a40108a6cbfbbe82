/*
 * Turns a Replay into one compact byte string and back, refusing input that breaks a size, range
 * or count rule. The bytes carry no field names, so WriteReplay and ReadBody must go through the
 * same fields in the same order, and a change to one needs the same change in the other.
 * ReadReplay checks size, magic and version before ReadBody parses the fields, then compares the
 * checksum and looks for leftover bytes. LoadReplayFile puts a bounded file read in front of that.
 */
#include "server/protocol/Replay.h"

#include <array>
#include <bit>
#include <cstring>
#include <fstream>

namespace qv::protocol {

namespace {

constexpr char kMagic[4] = {'Q', 'V', 'R', 'P'};
// ReadBody enforces these limits on the starting state, so a writer has to stay within them for
// its file to be read back.
constexpr size_t kMaxStartEntries = 512;
constexpr size_t kMaxKeyBytes = 255;
constexpr size_t kMaxValueBytes = 16384;
// One more than the highest ReplayInput::Kind (Text = 5). A new kind needs this raised, or
// ReadBody refuses it.
constexpr uint8_t kKindCount = 6;

class Writer {
public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U16(uint16_t v) { Fixed(v, 2); }
    void U32(uint32_t v) { Fixed(v, 4); }
    void U64(uint64_t v) { Fixed(v, 8); }
    // Stores the bit pattern, so a coordinate comes back exactly as it was.
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    // Seven bits per byte, lowest group first; a set high bit means another byte follows. 300
    // becomes AC 02: the low seven bits (2C) with the high bit set, then 300 >> 7 = 2.
    void Var(uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<uint8_t>(v));
    }
    // Folds the sign into the lowest bit so small negative numbers stay short too: 0, -1, 1, -2
    // become 0, 1, 2, 3.
    void Signed(int64_t v) {
        Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
    }
    void Str(std::string_view s) {
        Var(s.size());
        out_.append(s);
    }
    std::string& bytes() { return out_; }

private:
    // Low byte first by shifting, so the layout does not depend on the machine's byte order.
    void Fixed(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::string out_;
};

// Every read names what it was reading, so a short file says where it ends.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool U8(uint8_t& v, const char* what) {
        if (!Need(1, what)) return false;
        v = static_cast<uint8_t>(in_[pos_++]);
        return true;
    }
    bool U16(uint16_t& v, const char* what) { return Fixed(v, what); }
    bool U32(uint32_t& v, const char* what) { return Fixed(v, what); }
    bool U64(uint64_t& v, const char* what) { return Fixed(v, what); }
    bool F32(float& v, const char* what) {
        uint32_t bits;
        if (!U32(bits, what)) return false;
        v = std::bit_cast<float>(bits);
        return true;
    }
    bool Var(uint64_t& v, const char* what) {
        v = 0;
        // Ten bytes at most (shifts 0 to 63), enough for 64 bits; a tenth byte that still
        // announces another one is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b;
            if (!U8(b, what)) return false;
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return Fail(std::string("bad number in ") + what);
    }
    bool Signed(int64_t& v, const char* what) {
        uint64_t u;
        if (!Var(u, what)) return false;
        // Undoes Writer::Signed: 3 gives 1 ^ -1 = -2, and 2 gives 1 ^ 0 = 1.
        v = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
        return true;
    }
    bool Str(std::string& s, size_t limit, const char* what) {
        uint64_t n;
        if (!Var(n, what)) return false;
        // The length comes from the file, so it is held to the limit before any bytes are copied.
        if (n > limit)
            return Fail(std::string(what) + " longer than " + std::to_string(limit) + " bytes");
        if (!Need(n, what)) return false;
        s.assign(in_.substr(pos_, n));
        pos_ += n;
        return true;
    }
    // Keeps the first reason, the one nearest the cause. The constant false lets callers fail and
    // return in one statement.
    bool Fail(std::string reason) {
        if (error_.empty()) error_ = std::move(reason);
        return false;
    }
    size_t left() const { return in_.size() - pos_; }
    const std::string& error() const { return error_; }

private:
    template <class T>
    bool Fixed(T& v, const char* what) {
        if (!Need(sizeof(T), what)) return false;
        uint64_t r = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            r |= static_cast<uint64_t>(static_cast<uint8_t>(in_[pos_ + i])) << (8 * i);
        pos_ += sizeof(T);
        v = static_cast<T>(r);
        return true;
    }
    // Compares with what is left instead of adding n to pos_, because a huge n from the file could
    // wrap the sum.
    bool Need(uint64_t n, const char* what) {
        if (n <= left()) return true;
        return Fail(std::string("truncated in ") + what);
    }
    std::string_view in_;
    size_t pos_ = 0;
    std::string error_;
};

// Relies on the pointer kinds being numbered 0 to 2. Writer and reader both use it to decide
// whether x and y follow the code byte, so the two stay in step.
bool IsPointer(ReplayInput::Kind k) {
    return static_cast<uint8_t>(k) <= 2;
}

// Parses what lies between the format version and the checksum. On false, `out` is partly filled
// and the reader holds the reason.
bool ReadBody(Reader& r, Replay& out) {
    uint64_t n;
    if (!r.Str(out.gameVersion, 64, "game version") || !r.U64(out.contentHash, "content hash") ||
        !r.U64(out.seed, "seed") || !r.U16(out.screenWidth, "screen size") ||
        !r.U16(out.screenHeight, "screen size"))
        return false;
    if (out.screenWidth == 0 || out.screenHeight == 0) return r.Fail("screen size is zero");
    if (!r.Var(n, "starting state")) return false;
    // Checked before the resize, so a few bytes cannot ask for a huge allocation.
    if (n > kMaxStartEntries) return r.Fail("starting state has " + std::to_string(n) + " entries");
    out.start.resize(n);
    for (auto& [key, value] : out.start)
        if (!r.Str(key, kMaxKeyBytes, "starting state key") ||
            !r.Str(value, kMaxValueBytes, "starting state value"))
            return false;
    uint64_t frames;
    if (!r.Var(frames, "frame count")) return false;
    if (frames > kReplayMaxFrames)
        return r.Fail("run of " + std::to_string(frames) + " frames is too long");
    out.frames = static_cast<uint32_t>(frames);
    if (!r.Var(n, "input count")) return false;
    // Every input takes at least two bytes, so a huge count in a small file is a lie.
    if (n > r.left() / 2) return r.Fail("truncated in inputs");
    out.inputs.resize(n);
    // Inputs store the distance from the previous one: frames 10, 10, 75 are kept as 10, 0, 65,
    // and this sum restores them.
    uint64_t frame = 0;
    for (ReplayInput& in : out.inputs) {
        uint64_t delta;
        uint8_t kind;
        if (!r.Var(delta, "inputs") || !r.U8(kind, "inputs")) return false;
        frame += delta;
        // An input on frame out.frames itself still passes.
        if (frame > out.frames) return r.Fail("input after the end of the run");
        if (kind >= kKindCount) return r.Fail("unknown input kind " + std::to_string(kind));
        in.frame = static_cast<uint32_t>(frame);
        in.kind = static_cast<ReplayInput::Kind>(kind);
        // The kind decides the rest of the record: text has a string and no code byte, keys have
        // the code alone, pointers have the code and two floats.
        if (in.kind == ReplayInput::Kind::Text) {
            if (!r.Str(in.text, 256, "text input")) return false;
        } else if (!r.U8(in.code, "inputs")) {
            return false;
        } else if (IsPointer(in.kind) && (!r.F32(in.x, "inputs") || !r.F32(in.y, "inputs"))) {
            return false;
        }
    }
    if (!r.Var(n, "checks")) return false;
    // One check per full kReplayCheckFrames: 150 frames need 2, 59 need none. With frames already
    // limited, this also bounds the resize below to 14400 entries.
    if (n != out.frames / kReplayCheckFrames)
        return r.Fail("check count does not match the frame count");
    out.checks.resize(n);
    for (ReplayCheck& c : out.checks)
        if (!r.Signed(c.score, "checks") || !r.Signed(c.coins, "checks") ||
            !r.U64(c.trail, "checks"))
            return false;
    return r.Signed(out.score, "score") && r.Signed(out.coins, "coins") &&
           r.Signed(out.distance, "distance");
}

}  // namespace

// The first match wins if a key occurs twice. A present key with an empty value returns the empty
// text, not the fallback.
std::string Replay::StartValue(std::string_view key, std::string_view fallback) const {
    for (const auto& [k, v] : start)
        if (k == key) return v;
    return std::string(fallback);
}

// Passing an earlier result as `crc` continues it: Crc32(b, Crc32(a)) equals the checksum of a
// followed by b. The inversion at both ends makes that work.
uint32_t Crc32(std::string_view bytes, uint32_t crc) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Runs one byte value through eight single-bit steps, so the loop over the bytes needs
            // just one lookup each.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (char ch : bytes) crc = table[(crc ^ static_cast<uint8_t>(ch)) & 0xff] ^ (crc >> 8);
    return ~crc;
}

std::string WriteReplay(const Replay& replay) {
    Writer w;
    w.bytes().append(kMagic, sizeof kMagic);
    w.U16(replay.formatVersion);
    w.Str(replay.gameVersion);
    w.U64(replay.contentHash);
    w.U64(replay.seed);
    w.U16(replay.screenWidth);
    w.U16(replay.screenHeight);
    w.Var(replay.start.size());
    for (const auto& [key, value] : replay.start) {
        w.Str(key);
        w.Str(value);
    }
    w.Var(replay.frames);
    w.Var(replay.inputs.size());
    uint32_t frame = 0;
    for (const ReplayInput& in : replay.inputs) {
        // Inputs must be in frame order: a step back wraps this unsigned difference into a huge
        // delta, which ReadBody refuses as past the end of the run.
        w.Var(in.frame - frame);
        frame = in.frame;
        w.U8(static_cast<uint8_t>(in.kind));
        if (in.kind == ReplayInput::Kind::Text) {
            w.Str(in.text);
            continue;
        }
        w.U8(in.code);
        if (IsPointer(in.kind)) {
            w.F32(in.x);
            w.F32(in.y);
        }
    }
    w.Var(replay.checks.size());
    for (const ReplayCheck& c : replay.checks) {
        w.Signed(c.score);
        w.Signed(c.coins);
        w.U64(c.trail);
    }
    w.Signed(replay.score);
    w.Signed(replay.coins);
    w.Signed(replay.distance);
    // Covers everything written so far, magic and version included, so it has to come last.
    w.U32(Crc32(w.bytes()));
    return std::move(w.bytes());
}

// `out` is reset first and may be partly filled on failure; use it only after true. `error` is
// left alone on success.
bool ReadReplay(std::string_view bytes, Replay& out, std::string& error) {
    out = Replay{};
    if (bytes.size() > kReplayMaxBytes) {
        error = "oversized: " + std::to_string(bytes.size()) + " bytes (at most " +
                std::to_string(kReplayMaxBytes) + ")";
        return false;
    }
    // Magic, version and checksum make 10 bytes. The fixed offsets and the ignored read results
    // below depend on this check.
    if (bytes.size() < sizeof kMagic + 2 + 4) {
        error = "truncated: " + std::to_string(bytes.size()) + " bytes is no replay";
        return false;
    }
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a replay file (bad magic)";
        return false;
    }
    Reader r(bytes.substr(sizeof kMagic));
    r.U16(out.formatVersion, "format version");
    // Tested before the body, whose layout is known for this version alone.
    if (out.formatVersion != kReplayFormatVersion) {
        error = "replay format version " + std::to_string(out.formatVersion) +
                " (this build reads " + std::to_string(kReplayFormatVersion) + ")";
        return false;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail(bytes.substr(bytes.size() - 4));
    uint32_t stored = 0;
    tail.U32(stored, "checksum");
    // Starts after magic and version and ends before the checksum, so the parser cannot take
    // checksum bytes for fields.
    Reader fields(body.substr(sizeof kMagic + 2));
    const bool parsed = ReadBody(fields, out);
    // A cut file fails its checksum too; the parser's reason says more, so it goes first.
    if (!parsed) {
        error = fields.error();
        return false;
    }
    if (Crc32(body) != stored) {
        error = "checksum mismatch: the file was altered or damaged";
        return false;
    }
    if (fields.left() != 0) {
        error = std::to_string(fields.left()) + " stray bytes after the claims";
        return false;
    }
    return true;
}

bool LoadReplayFile(const std::string& path, Replay& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    // One byte more than allowed: if that byte gets filled, the file is too large, and no more of
    // it is read.
    std::string bytes(kReplayMaxBytes + 1, '\0');
    f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A shorter file ends the read early and sets the stream's fail state, so the byte count is
    // what tells how much arrived.
    bytes.resize(static_cast<size_t>(f.gcount()));
    if (bytes.size() > kReplayMaxBytes) {
        error = "oversized: more than " + std::to_string(kReplayMaxBytes) + " bytes";
        return false;
    }
    return ReadReplay(bytes, out, error);
}

}  // namespace qv::protocol

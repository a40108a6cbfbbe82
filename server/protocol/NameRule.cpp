#include "server/protocol/NameRule.h"

#include <cstdint>

namespace qv::protocol {

namespace {

struct Range {
    uint32_t first, last;
};

// C0 and C1 controls, Unicode's format characters (category Cf: direction marks, overrides
// and isolates, zero-width spaces and joiners, tags), line and paragraph separators, and the
// fillers that render as nothing.
constexpr Range kInvisible[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},
    {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},
    {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

// The combining-mark blocks that stacked-mark text is built from.
constexpr Range kCombining[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x0670, 0x0670}, {0x06D6, 0x06ED}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F},
};

template <size_t N>
bool In(const Range (&ranges)[N], uint32_t cp) {
    for (const Range& r : ranges)
        if (cp >= r.first && cp <= r.last) return true;
    return false;
}

// Length of the UTF-8 sequence at s[i], 0 when it is not a valid one (overlong forms,
// surrogates and code points past U+10FFFF included).
size_t Utf8Length(std::string_view s, size_t i, uint32_t& cp) {
    auto c = static_cast<uint8_t>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
    for (size_t k = 1; k < n; ++k) {
        auto d = static_cast<uint8_t>(s[i + k]);
        if ((d & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (d & 0x3f);
    }
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return n;
}

// False on invalid UTF-8; `out` gets the visible characters.
bool Visible(std::string_view in, std::string& out) {
    out.clear();
    out.reserve(in.size());
    size_t marks = 0;
    for (size_t i = 0; i < in.size();) {
        uint32_t cp = 0;
        size_t n = Utf8Length(in, i, cp);
        if (n == 0) return false;
        bool keep = !In(kInvisible, cp);
        if (keep && In(kCombining, cp))
            keep = ++marks <= kCombiningMarksMax;
        else if (keep)
            marks = 0;
        if (keep) out.append(in.substr(i, n));
        i += n;
    }
    return true;
}

void Trim(std::string& s) {
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    s = b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

bool CleanName(std::string_view in, size_t maxBytes, std::string& out) {
    out.clear();
    if (in.size() > maxBytes) return false;
    if (!Visible(in, out)) return false;
    Trim(out);
    return true;
}

std::string VisibleText(std::string_view utf8) {
    std::string out;
    if (!Visible(utf8, out)) {
        // Not valid UTF-8: keep the printable ASCII, which is all that can be trusted.
        out.clear();
        for (char c : utf8)
            if (c >= 0x20 && c < 0x7f) out += c;
    }
    return out;
}

}  // namespace qv::protocol

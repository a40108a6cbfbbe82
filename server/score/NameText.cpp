/*
 * Filters a UTF-8 string by decoding one character at a time and copying the bytes of those
 * outside a table of invisible ranges. Kept characters are copied unchanged, never re-encoded.
 */
#include "server/score/NameText.h"

#include <algorithm>
#include <cstdint>

namespace qv::score {

namespace {

struct Range {
    uint32_t first, last;
};

// Unicode's format characters (category Cf), the fillers that render as nothing, and C1
// controls.
constexpr Range kInvisible[] = {
    {0x0080, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x115F, 0x1160},
    {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},
    {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0000, 0xE0FFF},
};

// Both ends of a range belong to it.
bool IsInvisible(uint32_t cp) {
    for (const Range& r : kInvisible)
        if (cp >= r.first && cp <= r.last) return true;
    return false;
}

size_t SequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
}

}  // namespace

std::string RemoveInvisible(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        // Clamped so that a sequence cut off at the end isn't read past the string.
        size_t n = std::min(SequenceLength(lead), utf8.size() - i);
        // Strips the length bits from the lead byte. For E2 80 8B, n is 3, the mask 0x0F leaves 2,
        // and the two following bytes make it U+200B, which is dropped.
        uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
        for (size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        if (!IsInvisible(cp)) out.append(utf8.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace qv::score

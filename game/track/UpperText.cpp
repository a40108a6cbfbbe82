/*
 * Turns the letters of a UTF-8 string into capitals without needing a locale. UpperText decodes
 * one code point at a time, UpperOf maps it and Append encodes the result again. Bytes that do not
 * decode are copied singly, so damaged text still comes through.
 */
#include "game/track/UpperText.h"

#include <cstdint>

namespace qv {

namespace {

char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    // 0xF7 is the division sign, which sits among the small letters.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    // Latin Extended-A pairs: capital then small, with two stretches offset by one.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c - 1 : c;
    // Here the small letter has the even code: 0x13A becomes 0x139.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    if (c >= 0x1EA0 && c <= 0x1EFF) return (c & 1) ? c - 1 : c;  // Vietnamese
    if (c == 0x1A1 || c == 0x1B0) return c - 1;                  // ơ ư
    // 0x3C2 is the final sigma; 32 below it no letter is assigned.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;   // Greek
    if (c >= 0x430 && c <= 0x44F) return c - 32;                 // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string UpperText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<uint8_t>(text[i]);
        // The lead byte tells how many bytes follow; -1 marks one that cannot start a sequence.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        bool valid = extra >= 0 && i + extra < text.size();
        // Keeps the payload bits of the lead byte. For C3 A9 that is 3, and the next byte makes it
        // 0xE9, which goes out as 0xC9, or C3 89.
        char32_t c = extra <= 0 ? b : b & (0x3F >> extra);
        for (int k = 1; valid && k <= extra; ++k) {
            const auto cont = static_cast<uint8_t>(text[i + k]);
            if ((cont & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (cont & 0x3F);
        }
        if (!valid) {  // not UTF-8: pass the byte through untouched
            // Moving on by one byte lets the next one be tried as a new start.
            out += text[i++];
            continue;
        }
        Append(out, UpperOf(c));
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace qv

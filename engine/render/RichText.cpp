/*
 * Turns UTF-8 text with inline colour tags into a flat list of code points, each paired with its
 * final colour. Parse decodes the whole string first, then scans it once, keeping open colours on
 * a stack and passing each tag's value to ParseColor. That reads hex digits directly and looks
 * names up first in the overrides that SetNamedColor fills, then in the built-in table. The
 * overrides are one unlocked list for the whole process, and a change affects only later parses.
 */
#include "engine/render/RichText.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace qv::RichText {

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // n is the number of continuation bytes the lead byte promises; -1 marks a stray
        // continuation byte or an invalid lead.
        int n = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the string is replaced byte by byte: E2 82 alone gives
        // two U+FFFD.
        if (n < 0 || i + static_cast<size_t>(n) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for n = 1, 2 or 3. E2 82 AC
        // starts as 2, becomes 0x82, then 0x20AC.
        char32_t cp = b & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = cp << 6 | (c & 0x3F);
        }
        // Reject overlong forms, surrogates and out-of-range values.
        static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Named {
    const char* name;
    uint32_t rgba;
};
constexpr Named kNames[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},     {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},     {"grey", 0x808080ff},
    {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},    {"navy", 0x000080ff},
    {"olive", 0x808000ff},   {"orange", 0xffa500ff},    {"purple", 0x800080ff},
    {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

// Only a is lowered, so b must already be lower case or it can't match.
bool EqualsIgnoreCase(std::string_view a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return i == a.size() && b[i] == 0;
}

std::vector<std::pair<std::string, Color32>>& Overrides() {
    static std::vector<std::pair<std::string, Color32>> overrides;
    return overrides;
}

// Red is in the top byte and alpha in the lowest: 0xffa500ff becomes (255, 165, 0, 255).
Color32 Unpack(uint32_t v) {
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}
}  // namespace

void SetNamedColor(std::string_view name, Color32 color) {
    std::string key(name);
    // Stored in lower case because EqualsIgnoreCase lowers only the text it is given, not the key.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& [n, c] : Overrides())
        if (n == key) {
            c = color;
            return;
        }
    Overrides().emplace_back(std::move(key), color);
}

std::optional<Color32> ParseColor(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (v.empty()) return std::nullopt;
    if (v.front() == '#') {
        v.remove_prefix(1);
        uint32_t digits[8];
        if (v.size() != 3 && v.size() != 4 && v.size() != 6 && v.size() != 8) return std::nullopt;
        for (size_t i = 0; i < v.size(); ++i) {
            int h = Hex(v[i]);
            if (h < 0) return std::nullopt;
            digits[i] = static_cast<uint32_t>(h);
        }
        auto byte = [&](size_t i) {
            // Short forms repeat each digit, d * 16 + d = d * 17, so #f80 equals #ff8800.
            return v.size() <= 4 ? static_cast<uint8_t>(digits[i] * 17)
                                 : static_cast<uint8_t>(digits[i * 2] * 16 + digits[i * 2 + 1]);
        };
        bool alpha = v.size() == 4 || v.size() == 8;
        return Color32(byte(0), byte(1), byte(2), alpha ? byte(3) : 255);
    }
    for (const auto& [name, color] : Overrides())
        if (EqualsIgnoreCase(v, name.c_str())) return color;
    for (const Named& n : kNames)
        if (EqualsIgnoreCase(v, n.name)) return Unpack(n.rgba);
    return std::nullopt;
}

std::vector<StyledChar> Parse(std::string_view text, Color32 base, bool richText) {
    std::vector<char32_t> cps = DecodeUtf8(text);
    std::vector<StyledChar> out;
    out.reserve(cps.size());
    std::vector<Color32> stack;
    auto current = [&] { return stack.empty() ? base : stack.back(); };
    for (size_t i = 0; i < cps.size(); ++i) {
        if (richText && cps[i] == '<') {
            size_t close = i + 1;
            // Stopping at another '<' lets the real tag in "a < <color=red>" be found, and the
            // limit of 63 characters between the brackets keeps stray '<' signs cheap.
            while (close < cps.size() && cps[close] != '>' && cps[close] != '<' && close - i < 64)
                ++close;
            if (close < cps.size() && cps[close] == '>') {
                std::string tag;
                bool ascii = true;
                for (size_t k = i + 1; k < close; ++k) {
                    // The cast to char below drops high bits, so a non-ASCII character could
                    // otherwise pass for a tag letter.
                    if (cps[k] > 0x7F) ascii = false;
                    tag.push_back(static_cast<char>(cps[k]));
                }
                if (ascii) {
                    std::string_view t(tag);
                    if (t.size() > 6 && EqualsIgnoreCase(t.substr(0, 6), "color=")) {
                        if (auto c = ParseColor(t.substr(6))) {
                            // The tag sets the colour; the text's own alpha still fades it.
                            c->a = static_cast<uint8_t>(c->a * base.a / 255);
                            // Alpha is scaled by base, not by the enclosing tag, so nesting does
                            // not compound the fade: 128 over a base of 128 gives 64 at any depth.
                            stack.push_back(*c);
                            i = close;
                            continue;
                        }
                    } else if (EqualsIgnoreCase(t, "/color") && !stack.empty()) {
                        stack.pop_back();
                        i = close;
                        continue;
                    }
                }
            }
        }
        // A rejected tag emits just its '<' here; the rest follows as ordinary characters,
        // including a "</color>" with nothing open.
        out.push_back({cps[i], current()});
    }
    return out;
}

}  // namespace qv::RichText

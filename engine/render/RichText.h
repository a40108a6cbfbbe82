#pragma once
// UTF-8 text with inline colour tags, <color=green>…</color>, <color=#RRGGBB> or
// <color=#RRGGBBAA>, as the game's text tables write them. Tags nest; an
// unclosed tag runs to the end; anything that is not a well-formed tag is text.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace qv {

struct StyledChar {
    char32_t codepoint;
    Color32 color;
};

namespace RichText {
// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);
// richText false: every character keeps baseColor and tags are plain text.
std::vector<StyledChar> Parse(std::string_view text, Color32 baseColor, bool richText = true);
// "green", "lime", "orange", "red", "yellow" and the other usual names, or #RGB(A) hex.
std::optional<Color32> ParseColor(std::string_view value);
// A game's own shade for a colour name, used from then on instead of the usual one (its
// dark "green" is unreadable on a dark card). Main thread, before texts are laid out.
void SetNamedColor(std::string_view name, Color32 color);
}  // namespace RichText

}  // namespace qv

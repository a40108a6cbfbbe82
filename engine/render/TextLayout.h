#pragma once
// Lays text out in a rectangle: size, colour, alignment, word wrap (and between
// CJK characters, which have no spaces), explicit line breaks, colour tags and
// best fit. Text is shaped (TextShaper) before lines are broken, and each line is
// drawn in display order, so Arabic joins and reads right to left. Output is a UI
// mesh in drawable pixels ready for UIBatch::AddText.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/UIMesh.h"

namespace qv {

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextSettings {
    Font* font = nullptr;
    int size = 14;  // pixels
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;       // false: lines run past the rect's sides
    bool truncate = false;  // drop lines that do not fit the rect's height
    bool richText = true;
    float lineSpacing = 1.0f;
    // Largest size in [minSize, maxSize] that fits the rect without cutting a word.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
};

struct TextLine {
    uint32_t firstChar = 0;  // index into the laid-out characters (tags removed)
    uint32_t charCount = 0;
    float width = 0;
    float baseline = 0;  // y in pixels
    float left = 0;      // x of the line start
};

struct TextLayoutResult {
    UIMesh mesh;
    std::vector<TextLine> lines;
    Vector2 size;      // width of the widest line, height of all lines
    int fontSize = 0;  // the size used (differs from the setting under best fit)
    bool truncated = false;
    uint32_t atlasGeneration = 0;  // rebuild when the atlas's generation moves on
};

namespace TextLayout {
// rect: drawable pixels, origin lower-left.
void Build(std::string_view text, const TextSettings& settings, const Rect& rect,
           TextLayoutResult& out);
// Size the text wants when wrapped at wrapWidth (<= 0: no wrapping).
Vector2 Measure(std::string_view text, const TextSettings& settings, float wrapWidth);
// True when a result must be rebuilt because the glyph atlas was emptied.
bool Stale(const TextLayoutResult& result, const Font& font);
}  // namespace TextLayout

}  // namespace qv

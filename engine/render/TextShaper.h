#pragma once
// Turns characters into positioned glyphs. Each character goes to the first face of
// the font's chain that has it (marks, joiners and spaces stay with the face before
// them), FriBidi resolves every character's reading direction per paragraph, and
// HarfBuzz shapes each run of one face, direction and script: joining forms,
// ligatures, marks and kerning. Runs stay in logical order so lines can be broken on
// them; VisualOrder then arranges one line's runs for display.
#include <cstdint>
#include <span>
#include <vector>

namespace qv {

class Font;
class FontFace;

struct ShapedGlyph {
    FontFace* face = nullptr;
    uint32_t glyph = 0;    // index in face; 0 draws nothing
    uint32_t cluster = 0;  // the first character it stands for
    float advance = 0;     // pixels
    float xOffset = 0, yOffset = 0;
};

struct ShapedRun {
    uint32_t begin = 0, end = 0;      // characters [begin, end)
    uint8_t level = 0;                // embedding level; odd reads right to left
    std::vector<ShapedGlyph> glyphs;  // left to right as drawn
};

struct ShapedText {
    std::vector<ShapedRun> runs;        // logical order
    std::vector<float> advance;         // per character: the room its glyphs take
    std::vector<uint8_t> clusterStart;  // per character: 1 where a glyph cluster begins
};

// A part of one run inside a line.
struct ShapedPiece {
    const ShapedRun* run = nullptr;
    uint32_t begin = 0, end = 0;  // characters
};

namespace TextShaper {
// '\n' ends a paragraph and takes no room; a tab takes tabAdvance.
void Shape(std::span<const char32_t> chars, Font& font, int pixelSize, float tabAdvance,
           ShapedText& out);
// The pieces of characters [begin, end), left to right as they are shown.
void VisualOrder(const ShapedText& text, uint32_t begin, uint32_t end,
                 std::vector<ShapedPiece>& out);
}  // namespace TextShaper

}  // namespace qv

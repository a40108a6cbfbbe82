/*
 * Lays text out as glyph quads inside a rectangle. LayOut parses colours, shapes the characters
 * and breaks them into lines; Build picks a size, places the lines and fills the mesh, while
 * Measure stops after the line breaking. Laid carries the state between these steps. Glyphs are
 * fetched from the font's atlas during Build, so a result holds only for the atlas generation it
 * records, which Stale compares.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontContext.h"
#include "engine/render/RichText.h"
#include "engine/render/TextShaper.h"

namespace qv::TextLayout {

namespace {
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0;
}

// Scripts written without spaces may break between any two characters.
bool IsCJK(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation that must not start a line.
bool NoBreakBefore(char32_t c) {
    switch (c) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0x300D:
        case 0x300F:
        case 0xFF01:
        case 0xFF1F:
        case 0x30FC:
        case 0xFF09:
        case 0x3009:
        case 0x300B:
        case ',':
        case '.':
        case '!':
        case '?':
        case ')':
        case ':':
        case ';':
            return true;
        default:
            return false;
    }
}

// chars, codepoints and the shaped advances share one index per character, which is also what a
// line's firstChar and a glyph's cluster refer to.
struct Laid {
    std::vector<StyledChar> chars;
    std::vector<char32_t> codepoints;
    ShapedText shaped;
    std::vector<TextLine> lines;
    FontMetrics metrics;
    float lineHeight = 0;
    float width = 0;         // widest line
    bool brokeWord = false;  // a word longer than the line was cut
};

// Splits the characters into lines on the shaped widths; positions come later.
void BreakLines(Laid& l, float maxWidth, bool wrap) {
    const size_t n = l.chars.size();
    const std::vector<float>& adv = l.shaped.advance;
    const std::vector<uint8_t>& clusterStart = l.shaped.clusterStart;
    auto lineWidth = [&](size_t a, size_t b) {
        while (b > a && IsSpace(l.chars[b - 1].codepoint)) --b;  // trailing spaces take no room
        float w = 0;
        for (size_t i = a; i < b; ++i) w += adv[i];
        return w;
    };
    auto push = [&](size_t a, size_t b) {
        TextLine line;
        line.firstChar = static_cast<uint32_t>(a);
        line.charCount = static_cast<uint32_t>(b - a);
        line.width = lineWidth(a, b);
        l.width = std::max(l.width, line.width);
        l.lines.push_back(line);
    };
    size_t start = 0;
    float pen = 0;
    size_t lastBreak = 0;  // a position > start where a line may begin, 0 when none yet
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = l.chars[i].codepoint;
        if (c == '\n') {
            push(start, i);
            // The newline itself belongs to no line.
            start = i + 1;
            pen = 0;
            lastBreak = 0;
            continue;
        }
        // A break inside a cluster would tear a glyph apart, so only cluster starts qualify.
        if (i > start && clusterStart[i]) {
            const char32_t prev = l.chars[i - 1].codepoint;
            // After spaces the break comes just before the next word, so the spaces stay at the
            // end of the earlier line, where lineWidth ignores them.
            bool opportunity = (IsSpace(prev) && !IsSpace(c)) ||
                               ((IsCJK(c) || IsCJK(prev)) && !IsSpace(c) && !NoBreakBefore(c));
            if (opportunity) lastBreak = i;
        }
        // Spaces may hang past the edge without wrapping. Requiring i > start gives each wrapped
        // line at least one character, so a very narrow width still makes progress. The small
        // tolerance absorbs float error in the sum.
        if (wrap && !IsSpace(c) && i > start && pen + adv[i] > maxWidth + 0.01f) {
            size_t at = lastBreak > start ? lastBreak : i;
            if (at == i) {
                // No room even for one word: cut it, but never inside a glyph cluster.
                while (at > start + 1 && !clusterStart[at]) --at;
                l.brokeWord = true;
            }
            push(start, at);
            start = at;
            lastBreak = 0;
            pen = 0;
            // Counts again what moved to the new line, without i, which is added below. With
            // advances of 10 and width 50, "aaa bbb" overflows at the second b: the line breaks at
            // index 4 and pen restarts at 10.
            for (size_t k = start; k < i; ++k) pen += adv[k];
        }
        pen += adv[i];
    }
    // Runs even for empty text, so there is at least one line, and a trailing newline yields an
    // empty last line.
    push(start, n);
}

void LayOut(std::string_view text, const TextSettings& s, int size, float maxWidth, Laid& l) {
    // The size search passes the same object repeatedly, so old lines and the brokeWord flag must
    // go.
    l = Laid();
    const Color32 base(s.color);
    l.chars = RichText::Parse(text, base, s.richText);
    l.codepoints.reserve(l.chars.size());
    for (const StyledChar& c : l.chars) l.codepoints.push_back(c.codepoint);
    l.metrics = s.font->Metrics(size);
    l.lineHeight = std::round(l.metrics.lineHeight * s.lineSpacing);
    TextShaper::Shape(l.codepoints, *s.font, size, std::round(l.metrics.ascender * 2.0f), l.shaped);
    // A width of zero or less turns wrapping off, leaving newlines as the only breaks.
    BreakLines(l, maxWidth, s.wrap && maxWidth > 0);
}

float BlockHeight(const Laid& l, size_t lines) {
    if (lines == 0) return 0;
    // The first line takes ascender minus descender, each further one a line step: ascender 16,
    // descender -4 and step 24 give 20 + 48 = 68 for three lines.
    return (l.metrics.ascender - l.metrics.descender) +
           l.lineHeight * static_cast<float>(lines - 1);
}

// A size fits when the block stays inside the rect and no word had to be cut.
bool Fits(const Laid& l, const Rect& r, bool wrap) {
    if (l.brokeWord || BlockHeight(l, l.lines.size()) > r.height + 0.5f) return false;
    // Wrapped lines were already broken to the width, so only unwrapped text needs the width test.
    return wrap || l.width <= r.width + 0.5f;
}
}  // namespace

void Build(std::string_view text, const TextSettings& s, const Rect& rect, TextLayoutResult& out) {
    out.mesh.Clear();
    out.lines.clear();
    out.size = {};
    out.truncated = false;
    out.fontSize = s.size;
    if (!s.font) return;
    // Noted before any glyph is fetched, so that a change during this build shows up at the end.
    out.atlasGeneration = s.font->atlas().generation();

    Laid l;
    int size = std::max(1, s.size);
    if (s.bestFit) {
        // If minSize exceeds maxSize the range shrinks to maxSize, with 1 as the floor.
        int lo = std::max(1, std::min(s.minSize, s.maxSize)), hi = std::max(lo, s.maxSize);
        // Largest size that fits; the smallest when none does.
        while (lo < hi) {
            // Rounds up because lo = mid must advance: from 10 and 11 it tries 11, where rounding
            // down would try 10 forever. The search relies on smaller sizes fitting whenever a
            // larger one does.
            int mid = (lo + hi + 1) / 2;
            LayOut(text, s, mid, rect.width, l);
            if (Fits(l, rect, s.wrap))
                lo = mid;
            else
                hi = mid - 1;
        }
        size = lo;
    }
    // The last size tried may not be the one chosen, so the final size is laid out afresh.
    LayOut(text, s, size, rect.width, l);
    out.fontSize = size;

    size_t shown = l.lines.size();
    // Drops whole lines from the end, down to none if even one is too tall.
    if (s.truncate) {
        while (shown > 0 && BlockHeight(l, shown) > rect.height + 0.5f) --shown;
        out.truncated = shown < l.lines.size();
    }
    const float blockH = BlockHeight(l, shown);
    // Alignment values run in rows of three, left to right and top to bottom: 4 gives column 1,
    // row 1, the centre.
    const int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    // y points up. A block of 40 centred in a height of 100 has its top at 70, leaving 30 on
    // either side.
    float top = row == 0   ? rect.yMax()
                : row == 1 ? rect.y + (rect.height + blockH) * 0.5f
                           : rect.y + blockH;
    // Whole pixels keep glyphs sharp.
    float baseline = std::round(top - l.metrics.ascender);
    // Covers all the lines, including those cut by truncation, so a caller can see the room the
    // full text wants.
    out.size = {l.width, BlockHeight(l, l.lines.size())};

    out.mesh.vertices.reserve(l.chars.size() * 4);
    out.mesh.indices.reserve(l.chars.size() * 6);
    GlyphAtlas& atlas = s.font->atlas();
    std::vector<ShapedPiece> pieces;
    for (size_t li = 0; li < shown; ++li) {
        TextLine line = l.lines[li];
        float x = col == 0   ? rect.x
                  : col == 1 ? rect.x + (rect.width - line.width) * 0.5f
                             : rect.xMax() - line.width;
        x = std::round(x);
        line.left = x;
        line.baseline = baseline;
        uint32_t end = line.firstChar + line.charCount;
        while (end > line.firstChar && IsSpace(l.chars[end - 1].codepoint)) --end;
        // Gives the line's pieces in the order they are drawn from left to right, which can differ
        // from character order. Trailing spaces were dropped first, to agree with the width used
        // for alignment.
        TextShaper::VisualOrder(l.shaped, line.firstChar, end, pieces);
        float pen = x;
        for (const ShapedPiece& piece : pieces) {
            for (const ShapedGlyph& sg : piece.run->glyphs) {
                // A run can reach beyond this piece, so glyphs of characters outside it are
                // skipped.
                if (sg.cluster < piece.begin || sg.cluster >= piece.end) continue;
                // Glyph 0 draws nothing but still moves the pen, as does a glyph with an empty
                // picture.
                if (sg.glyph != 0) {
                    const GlyphInfo g = sg.face->Glyph(sg.glyph, size, atlas);
                    if (g.width > 0 && g.height > 0) {
                        // Only the drawn position is rounded; pen keeps its fraction, so rounding
                        // errors do not add up along the line.
                        float x0 = std::round(pen + sg.xOffset) + static_cast<float>(g.bearingX);
                        float y1 =
                            baseline + std::round(sg.yOffset) + static_cast<float>(g.bearingY);
                        float x1 = x0 + static_cast<float>(g.width);
                        float y0 = y1 - static_cast<float>(g.height);
                        // Texture coordinates stay in atlas pixels, with v0 at the quad's bottom
                        // edge.
                        float u0 = static_cast<float>(g.atlasX), v0 = static_cast<float>(g.atlasY);
                        float u1 = u0 + static_cast<float>(g.width);
                        float v1 = v0 + static_cast<float>(g.height);
                        Color32 c = l.chars[sg.cluster].color;
                        out.mesh.AddQuad({{x0, y0}, {u0, v0}, c}, {{x0, y1}, {u0, v1}, c},
                                         {{x1, y1}, {u1, v1}, c}, {{x1, y0}, {u1, v0}, c});
                    }
                }
                pen += sg.advance;
            }
        }
        out.lines.push_back(line);
        baseline -= l.lineHeight;
    }
    // Rasterising new glyphs may have emptied a full atlas part-way; lay out once more.
    if (out.atlasGeneration != s.font->atlas().generation()) {
        out.atlasGeneration = s.font->atlas().generation();
        TextSettings again = s;
        // The size is already settled, so the second pass skips the search. Build clears the mesh
        // first, which discards quads that point at the emptied atlas.
        again.bestFit = false;
        again.size = size;
        Build(text, again, rect, out);
    }
}

Vector2 Measure(std::string_view text, const TextSettings& s, float wrapWidth) {
    if (!s.font) return {};
    Laid l;
    // Uses the set size even when bestFit is on, and fetches no glyph pictures itself.
    LayOut(text, s, std::max(1, s.size), wrapWidth, l);
    return {l.width, BlockHeight(l, l.lines.size())};
}

bool Stale(const TextLayoutResult& result, const Font& font) {
    return result.atlasGeneration != font.atlas().generation();
}

}  // namespace qv::TextLayout

/*
 * Shape fills three parallel arrays, holding a face, a script and a bidi level for each character,
 * then cuts the text into runs wherever one of them changes or a newline stands. ShapeRun turns
 * each run into glyphs and adds their widths back onto the characters, so a line can be measured
 * from the advance array without touching glyphs. VisualOrder works later, on one line at a time,
 * and its pieces point into the ShapedText, which must stay alive and unchanged while they are in
 * use. Scratch arrays and the HarfBuzz buffer are kept per thread, so calls on different threads
 * do not share them.
 */
#include "engine/render/TextShaper.h"

#include <fribidi.h>

#include <algorithm>

#include "engine/render/FontContext.h"

namespace qv::TextShaper {

namespace {

// Unicode classes the two joiners (U+200C, U+200D) as format characters, not marks, so they are
// named by value here. Without that they could move to another face and split the word they act
// on.
bool IsMark(hb_unicode_funcs_t* uf, char32_t c) {
    switch (hb_unicode_general_category(uf, c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
    }
}

bool Neutral(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Which face draws each character. Marks, joiners and neutral characters (spaces,
// digits, punctuation) stay with the face before them when it has them, so a word and
// its marks, or an Arabic phrase and its spaces, shape as one run.
void PickFaces(std::span<const char32_t> chars, Font& font, hb_unicode_funcs_t* uf,
               std::vector<FontFace*>& faces) {
    faces.assign(chars.size(), nullptr);
    FontFace* prev = nullptr;
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        FontFace* face = nullptr;
        const bool follows = IsMark(uf, c) || Neutral(hb_unicode_script(uf, c));
        // Invisible characters stay with the previous face even when it lacks them, since they
        // draw nothing. Other followers need a real glyph there, or they go through the font's
        // chain like a letter.
        if (prev && (Font::Invisible(c) || (follows && prev->GlyphIndex(c) != 0))) face = prev;
        if (!face) face = font.FaceFor(c);
        // No face has the character. Keeping the previous face avoids a needless run break, and
        // ShapeRun later gives the missing glyph no width.
        if (!face) face = prev ? prev : font.PrimaryFace();
        faces[i] = face;
        prev = face;
    }
}

// Neutral characters take the script of the text around them.
void ResolveScripts(std::span<const char32_t> chars, hb_unicode_funcs_t* uf,
                    std::vector<hb_script_t>& scripts) {
    scripts.assign(chars.size(), HB_SCRIPT_COMMON);
    // INVALID marks "no script seen yet". In "12 abc" the forward pass leaves the first three
    // characters INVALID, and the backward pass then gives them Latin from the "a". Neither pass
    // stops at a newline, so a line of digits takes the script of the text before it.
    hb_script_t last = HB_SCRIPT_INVALID;
    for (size_t i = 0; i < chars.size(); ++i) {
        hb_script_t s = hb_unicode_script(uf, chars[i]);
        if (Neutral(s)) s = last;
        if (s != HB_SCRIPT_INVALID) last = s;
        scripts[i] = s;
    }
    // Text made only of neutral characters has no script to borrow and ends up as COMMON.
    hb_script_t next = HB_SCRIPT_COMMON;
    for (size_t i = chars.size(); i-- > 0;) {
        if (scripts[i] == HB_SCRIPT_INVALID)
            scripts[i] = next;
        else
            next = scripts[i];
    }
}

bool NeedsBidi(std::span<const char32_t> chars) {
    for (char32_t c : chars) {
        // No right-to-left letter or direction control lies below U+0590, so Latin, Greek and
        // Cyrillic text skips the FriBidi lookup.
        if (c < 0x0590) continue;
        const FriBidiCharType t = fribidi_get_bidi_type(c);
        if (FRIBIDI_IS_RTL(t) || FRIBIDI_IS_EXPLICIT(t) || FRIBIDI_IS_ISOLATE(t)) return true;
    }
    return false;
}

// Embedding levels paragraph by paragraph; the first strong character sets its direction.
void ResolveLevels(std::span<const char32_t> chars, std::vector<uint8_t>& levels) {
    // Level 0 is plain left to right. It stays in place for text without bidi characters, for
    // newlines, and for a paragraph where FriBidi reports failure by returning 0.
    levels.assign(chars.size(), 0);
    if (!NeedsBidi(chars)) return;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> out;
    size_t start = 0;
    while (start < chars.size()) {
        size_t end = start;
        while (end < chars.size() && chars[end] != '\n') ++end;
        const auto n = static_cast<FriBidiStrIndex>(end - start);
        if (n > 0) {
            auto* str = reinterpret_cast<const FriBidiChar*>(chars.data() + start);
            types.resize(end - start);
            brackets.resize(end - start);
            out.resize(end - start);
            fribidi_get_bidi_types(str, n, types.data());
            fribidi_get_bracket_types(str, n, types.data(), brackets.data());
            // Set afresh for each paragraph, because the call below writes the resolved direction
            // back into it.
            FriBidiParType base = FRIBIDI_PAR_ON;
            if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base,
                                                    out.data()) != 0)
                for (size_t i = 0; i < out.size(); ++i)
                    levels[start + i] = static_cast<uint8_t>(out[i]);
        }
        // Steps over the newline. After the last paragraph this passes the end of the text, which
        // ends the loop.
        start = end + 1;
    }
}

hb_buffer_t* Buffer() {
    // One buffer per thread, reused: shaping allocates nothing once it has grown.
    struct Holder {
        hb_buffer_t* buffer = hb_buffer_create();
        ~Holder() { hb_buffer_destroy(buffer); }
    };
    thread_local Holder holder;
    return holder.buffer;
}

// Numbers and the marks around them: what a HUD counter shows.
bool Numeric(char32_t c) {
    return (c >= '0' && c <= '9') || c == ' ' || c == '.' || c == ',' || c == ':' || c == '+' ||
           c == '-' || c == '/' || c == '%';
}

// A counter changes every frame; its digits neither join nor kern, so they skip the
// shaper and take their plain glyphs and advances.
bool ShapeNumbers(std::span<const char32_t> chars, ShapedRun& run, FontFace* face, hb_font_t* hb,
                  ShapedText& out) {
    // Glyphs are stored left to right as drawn, while the loop below writes them in character
    // order. The two agree only at even levels.
    if (run.level % 2) return false;
    for (uint32_t i = run.begin; i < run.end; ++i)
        if (!Numeric(chars[i])) return false;
    run.glyphs.resize(run.end - run.begin);
    for (uint32_t i = run.begin; i < run.end; ++i) {
        ShapedGlyph& g = run.glyphs[i - run.begin];
        hb_codepoint_t glyph = 0;
        if (!hb_font_get_nominal_glyph(hb, chars[i], &glyph)) {
            // The full shaper takes over and adds its advances onto this array, so widths already
            // written must go back to zero. With "12%" and no glyph for "%", the digits would
            // otherwise count twice.
            std::fill(out.advance.begin() + run.begin, out.advance.begin() + i, 0.0f);
            run.glyphs.clear();
            return false;
        }
        g.face = face;
        g.glyph = glyph;
        g.cluster = i;
        // Advances come in 64ths of a pixel: 640 is 10 pixels.
        g.advance = static_cast<float>(hb_font_get_glyph_h_advance(hb, glyph)) / 64.0f;
        out.advance[i] = g.advance;
        out.clusterStart[i] = 1;
    }
    return true;
}

void ShapeRun(std::span<const char32_t> chars, ShapedRun& run, FontFace* face, hb_script_t script,
              int px, float tabAdvance, ShapedText& out) {
    hb_font_t* hb = face ? face->ShapingFont(px) : nullptr;
    if (!hb) {
        // Without a font the run keeps no glyphs and no width, but each character still starts a
        // cluster.
        for (uint32_t i = run.begin; i < run.end; ++i) out.clusterStart[i] = 1;
        return;
    }
    if (ShapeNumbers(chars, run, face, hb, out)) return;
    hb_buffer_t* buf = Buffer();
    hb_buffer_clear_contents(buf);
    // The whole text is passed with the run's offset and length, so HarfBuzz sees the neighbours:
    // an Arabic letter at a run's edge can still take its joining form. It also makes cluster
    // values indices into chars rather than into the run.
    hb_buffer_add_codepoints(buf, reinterpret_cast<const hb_codepoint_t*>(chars.data()),
                             static_cast<int>(chars.size()), run.begin,
                             static_cast<int>(run.end - run.begin));
    hb_buffer_set_direction(buf, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, script);
    hb_buffer_set_language(buf, hb_language_get_default());
    hb_shape(hb, buf, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, nullptr);
    run.glyphs.resize(count);
    for (unsigned k = 0; k < count; ++k) {
        ShapedGlyph& g = run.glyphs[k];
        g.face = face;
        g.cluster = info[k].cluster;
        g.glyph = info[k].codepoint;
        g.advance = static_cast<float>(pos[k].x_advance) / 64.0f;
        g.xOffset = static_cast<float>(pos[k].x_offset) / 64.0f;
        g.yOffset = static_cast<float>(pos[k].y_offset) / 64.0f;
        const char32_t c = g.cluster < chars.size() ? chars[g.cluster] : 0;
        // Never a missing-glyph box: what no face has, and what shows nothing, is left out.
        if (c == '\t') {
            g.glyph = 0;
            g.advance = tabAdvance;
        } else if (g.glyph == 0 || Font::Invisible(c)) {
            g.glyph = 0;
            g.advance = 0;
        }
        if (g.cluster >= run.begin && g.cluster < run.end) {
            // Added, not assigned, since a base and its mark can share one cluster. A ligature
            // works the other way: "fi" drawn as one glyph 12 pixels wide gives "f" 12 and "i" 0,
            // and only "f" is marked as a cluster start.
            out.advance[g.cluster] += g.advance;
            out.clusterStart[g.cluster] = 1;
        }
    }
}

}  // namespace

void Shape(std::span<const char32_t> chars, Font& font, int px, float tabAdvance, ShapedText& out) {
    out.runs.clear();
    out.advance.assign(chars.size(), 0.0f);
    out.clusterStart.assign(chars.size(), 0);
    if (chars.empty()) return;
    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    thread_local std::vector<FontFace*> faces;
    thread_local std::vector<hb_script_t> scripts;
    thread_local std::vector<uint8_t> levels;
    PickFaces(chars, font, uf, faces);
    ResolveScripts(chars, uf, scripts);
    ResolveLevels(chars, levels);

    size_t i = 0;
    while (i < chars.size()) {
        // A newline belongs to no run and keeps its zero advance, but starts its own cluster.
        if (chars[i] == '\n') {
            out.clusterStart[i++] = 1;
            continue;
        }
        size_t j = i + 1;
        while (j < chars.size() && chars[j] != '\n' && faces[j] == faces[i] &&
               levels[j] == levels[i] && scripts[j] == scripts[i])
            ++j;
        // The reference holds only until the next emplace_back, so the run must be finished before
        // another is added.
        ShapedRun& run = out.runs.emplace_back();
        run.begin = static_cast<uint32_t>(i);
        run.end = static_cast<uint32_t>(j);
        run.level = levels[i];
        ShapeRun(chars, run, faces[i], scripts[i], px, tabAdvance, out);
        i = j;
    }
}

void VisualOrder(const ShapedText& text, uint32_t begin, uint32_t end,
                 std::vector<ShapedPiece>& out) {
    out.clear();
    // With no odd level on the line, lowestOdd stays 255 and the reversing loop never runs.
    uint8_t highest = 0, lowestOdd = 255;
    for (const ShapedRun& r : text.runs) {
        if (r.end <= begin || r.begin >= end) continue;
        out.push_back({&r, std::max(r.begin, begin), std::min(r.end, end)});
        highest = std::max(highest, r.level);
        if (r.level % 2) lowestOdd = std::min(lowestOdd, r.level);
    }
    // Unicode's rule L2: from the highest level down to the lowest odd one, reverse
    // every stretch of pieces at that level or above.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t a = 0; a < out.size();) {
            if (out[a].run->level < level) {
                ++a;
                continue;
            }
            size_t b = a;
            while (b < out.size() && out[b].run->level >= level) ++b;
            std::reverse(out.begin() + static_cast<ptrdiff_t>(a),
                         out.begin() + static_cast<ptrdiff_t>(b));
            a = b;
        }
    }
}

}  // namespace qv::TextShaper

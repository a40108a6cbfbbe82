/*
 * Turns characters into bitmaps in a shared atlas, with metrics for laying them out. A Font picks
 * the first face of its chain that has a character, or asks FontContext for a system face when the
 * chain has none; the FontFace then renders the glyph through FreeType and places it in the atlas.
 * Font caches results by character and FontFace by glyph index, so Fonts that share a face share
 * its bitmaps. Both caches hold atlas positions, so each is dropped once the atlas's generation
 * differs from its own.
 */
#include "engine/render/Font.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <hb-ft.h>

#include <algorithm>

#include "engine/render/FontContext.h"
#include FT_SYNTHESIS_H

namespace qv {

namespace {
constexpr int kMaxPixelSize = 512;
}  // namespace

bool Font::Invisible(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2064) || cp == 0xFEFF ||
           cp == 0xAD;
}

FreeTypeLibrary::FreeTypeLibrary() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
}
FreeTypeLibrary::~FreeTypeLibrary() {
    if (library) FT_Done_FreeType(library);
}

std::shared_ptr<FontFace> FontFace::Open(std::shared_ptr<FreeTypeLibrary> lib,
                                         const std::string& path, bool embolden) {
    if (!lib || !lib->library || path.empty()) return nullptr;
    std::shared_ptr<FontFace> f(new FontFace());
    if (FT_New_Face(lib->library, path.c_str(), 0, &f->face_) != 0) return nullptr;
    FT_Select_Charmap(f->face_, FT_ENCODING_UNICODE);
    // The face keeps its library alive: members are released after the destructor body, so
    // FT_Done_Face still finds the library running.
    f->lib_ = std::move(lib);
    f->path_ = path;
    f->embolden_ = embolden;
    return f;
}

FontFace::~FontFace() {
    if (hb_) hb_font_destroy(hb_);
    if (face_) FT_Done_Face(face_);
}

hb_font_t* FontFace::ShapingFont(int px) {
    if (!hb_) {
        // HarfBuzz reads the font's own tables: advances come from the metrics table rather
        // than from loading every glyph through FreeType, which shapes several times faster.
        hb_face_t* face = hb_ft_face_create_referenced(face_);
        hb_ = hb_font_create(face);
        hb_face_destroy(face);
    }
    // One HarfBuzz font serves all sizes, so a pointer got earlier changes scale when another size
    // is asked for. At 24 px the scale is 24 * 64 = 1536.
    if (hbSize_ != px) {
        hb_font_set_scale(hb_, px * 64, px * 64);
        hb_font_set_ppem(hb_, static_cast<unsigned>(px), static_cast<unsigned>(px));
        hbSize_ = px;
    }
    return hb_;
}

bool FontFace::SetSize(int px) {
    // The FT_Face has one current size, shared by Metrics and Glyph. A failed change leaves size_
    // alone, so the next call tries again.
    if (size_ == px) return true;
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(px)) != 0) return false;
    size_ = px;
    return true;
}

FontMetrics FontFace::Metrics(int px) {
    FontMetrics m;
    if (!SetSize(px)) return m;
    const FT_Size_Metrics& s = face_->size->metrics;
    m.ascender = static_cast<float>(s.ascender) / 64.0f;
    m.descender = static_cast<float>(s.descender) / 64.0f;
    m.lineHeight = static_cast<float>(s.height) / 64.0f;
    if (m.lineHeight <= 0) m.lineHeight = m.ascender - m.descender;
    return m;
}

GlyphInfo FontFace::Glyph(unsigned gi, int px, GlyphAtlas& atlas) {
    if (generation_ != atlas.generation()) {
        glyphs_.clear();
        generation_ = atlas.generation();
    }
    // Glyph index above, size in the low 16 bits: glyph 36 at 24 px gives 36 * 65536 + 24 =
    // 2359320.
    const uint64_t key = static_cast<uint64_t>(gi) << 16 | static_cast<uint64_t>(px);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    GlyphInfo g;
    if (!SetSize(px) ||
        FT_Load_Glyph(face_, gi, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0)
        return g;
    FT_GlyphSlot slot = face_->glyph;
    if (embolden_) FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    g.found = true;
    // Read after emboldening, which can widen the advance too.
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const uint8_t* rows = bm.buffer;
        int pitch = bm.pitch;
        // A negative pitch means the bottom row comes first in memory. Moving to the last stored
        // row starts at the top, and adding the pitch then steps down: with pitch -8 and 10 rows
        // the start moves 72 bytes.
        if (pitch < 0) rows += static_cast<ptrdiff_t>(-pitch) * (bm.rows - 1);
        int x = 0, y = 0;
        if (atlas.Place(static_cast<int>(bm.width), static_cast<int>(bm.rows), rows, pitch, x, y)) {
            g.width = static_cast<int>(bm.width);
            g.height = static_cast<int>(bm.rows);
            g.bearingX = slot->bitmap_left;
            g.bearingY = slot->bitmap_top;
            g.atlasX = x;
            g.atlasY = y;
        }
        // Placing may have emptied the atlas; older entries are gone with it.
        if (generation_ != atlas.generation()) {
            glyphs_.clear();
            generation_ = atlas.generation();
        }
    }
    glyphs_.emplace(key, g);
    return g;
}

std::shared_ptr<FontFace> FontContext::OpenFace(const std::string& path, bool embolden) {
    auto key = std::make_pair(path, embolden);
    // Only weak references are kept here, so a face closes with its last user and is opened again
    // on the next request.
    if (auto it = faces_.find(key); it != faces_.end())
        if (auto f = it->second.lock()) return f;
    auto f = FontFace::Open(lib, path, embolden);
    if (f) faces_[key] = f;
    return f;
}

std::shared_ptr<FontFace> FontContext::FallbackFor(char32_t cp) {
    // Misses are stored too, as null, so a character without a font costs one search.
    if (auto it = fallbackByChar_.find(cp); it != fallbackByChar_.end()) return it->second;
    std::shared_ptr<FontFace> face;
#ifndef __EMSCRIPTEN__  // a page has no other fonts than the chain's
    FcPattern* pat = FcPatternCreate();
    FcCharSet* cs = FcCharSetCreate();
    FcCharSetAddChar(cs, cp);
    FcPatternAddCharSet(pat, FC_CHARSET, cs);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        // The matcher answers with its nearest font even if that lacks the character, so coverage
        // is checked here and again on the opened face.
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
            FcCharSetHasChar(has, cp) &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            std::string path(reinterpret_cast<const char*>(file));
            auto& held = fallbackFaces_[path];
            if (!held) held = FontFace::Open(lib, path, false);
            if (held && held->GlyphIndex(cp) != 0) face = held;
        }
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(cs);
    FcPatternDestroy(pat);
#endif
    fallbackByChar_[cp] = face;
    return face;
}

Font::Font(std::string name, std::vector<std::shared_ptr<FontFace>> chain,
           std::shared_ptr<FontContext> context)
    : name_(std::move(name)), chain_(std::move(chain)), context_(std::move(context)) {
    // The lookups below dereference chain entries unchecked.
    std::erase(chain_, nullptr);
}

Font::~Font() = default;

GlyphAtlas& Font::atlas() const {
    return context_->atlas;
}

bool Font::HasGlyph(char32_t cp) const {
    for (const auto& f : chain_)
        if (f->GlyphIndex(cp) != 0) return true;
    return false;
}

FontMetrics Font::Metrics(int px) {
    px = std::clamp(px, 1, kMaxPixelSize);
    if (auto it = metrics_.find(px); it != metrics_.end()) return it->second;
    FontMetrics m;
    if (!chain_.empty()) m = chain_.front()->Metrics(px);
    // With no usable face, layout still gets plausible numbers: 20 px gives 16 up, -4 down and a
    // 24 px line.
    if (m.lineHeight <= 0) m = {px * 0.8f, -px * 0.2f, px * 1.2f};
    metrics_.emplace(px, m);
    return m;
}

FontFace* Font::FaceFor(char32_t cp) {
    for (const auto& f : chain_)
        if (f->GlyphIndex(cp) != 0) return f.get();
    // The raw pointer outlives the temporary shared_ptr because the context keeps fallback faces
    // in its maps.
    return context_->FallbackFor(cp).get();
}

GlyphInfo Font::Glyph(char32_t cp, int px) {
    px = std::clamp(px, 1, kMaxPixelSize);
    GlyphAtlas& atlas = context_->atlas;
    if (generation_ != atlas.generation()) {
        cache_.clear();
        generation_ = atlas.generation();
    }
    const uint64_t key = static_cast<uint64_t>(cp) << 16 | static_cast<uint64_t>(px);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;

    GlyphInfo g;
    if (Invisible(cp)) {
        g.found = true;
    } else {
        if (FontFace* face = FaceFor(cp)) g = face->Glyph(face->GlyphIndex(cp), px, atlas);
    }
    // Rasterising may have emptied the atlas. Clearing comes before g is stored, since g already
    // belongs to the new generation.
    if (generation_ != atlas.generation()) {
        cache_.clear();
        generation_ = atlas.generation();
    }
    cache_.emplace(key, g);
    return g;
}

}  // namespace qv

#pragma once
// FreeType internals shared by Font and FontLibrary; nothing outside render/ sees them.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/render/Font.h"

namespace qv {

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FreeTypeLibrary();
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
};

// One font file; emboldened faces stand in for a bold cut the file does not have.
class FontFace {
public:
    static std::shared_ptr<FontFace> Open(std::shared_ptr<FreeTypeLibrary> lib,
                                          const std::string& path, bool embolden);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    unsigned GlyphIndex(char32_t cp) const { return FT_Get_Char_Index(face_, cp); }
    GlyphInfo Glyph(unsigned glyphIndex, int pixelSize, GlyphAtlas& atlas);
    FontMetrics Metrics(int pixelSize);
    // The HarfBuzz view of this face at a size (26.6 units, like FreeType).
    hb_font_t* ShapingFont(int pixelSize);

private:
    FontFace() = default;
    bool SetSize(int pixelSize);
    std::shared_ptr<FreeTypeLibrary> lib_;
    FT_Face face_ = nullptr;
    std::string path_;
    bool embolden_ = false;
    int size_ = 0;
    hb_font_t* hb_ = nullptr;
    int hbSize_ = 0;
    std::unordered_map<uint64_t, GlyphInfo> glyphs_;
    uint32_t generation_ = 0;
};

class FontContext {
public:
    std::shared_ptr<FreeTypeLibrary> lib = std::make_shared<FreeTypeLibrary>();
    GlyphAtlas atlas;

    std::shared_ptr<FontFace> OpenFace(const std::string& path, bool embolden);
    // A system face that has cp, for characters no chain covers; null when none does.
    std::shared_ptr<FontFace> FallbackFor(char32_t cp);

private:
    std::map<std::pair<std::string, bool>, std::weak_ptr<FontFace>> faces_;
    std::map<std::string, std::shared_ptr<FontFace>> fallbackFaces_;
    std::unordered_map<char32_t, std::shared_ptr<FontFace>> fallbackByChar_;
};

}  // namespace qv

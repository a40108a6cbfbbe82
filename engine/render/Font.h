#pragma once
// A font as the UI uses it: a chain of faces tried in order for every character
// (title or body face first, then faces for other scripts), rasterised on demand
// into the shared glyph atlas. Characters no face has are skipped, never boxed.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlyphAtlas.h"

namespace qv {

struct GlyphInfo {
    bool found = false;  // some face drew it (or it is meant to be invisible)
    float advance = 0;   // pixels to the next pen position
    int bearingX = 0;    // bitmap left of the pen
    int bearingY = 0;    // bitmap top above the baseline
    int width = 0, height = 0;
    int atlasX = 0, atlasY = 0;  // bitmap lower-left in the atlas
};

struct FontMetrics {
    float ascender = 0;   // above the baseline
    float descender = 0;  // below the baseline, negative
    float lineHeight = 0;
};

class FontFace;
class FontContext;

class Font {
public:
    Font(std::string name, std::vector<std::shared_ptr<FontFace>> chain,
         std::shared_ptr<FontContext> context);
    ~Font();

    const std::string& name() const { return name_; }
    // Characters that take no room and show nothing: controls, joiners, direction marks.
    static bool Invisible(char32_t codepoint);
    // pixelSize is clamped to 1..512.
    GlyphInfo Glyph(char32_t codepoint, int pixelSize);
    FontMetrics Metrics(int pixelSize);
    bool HasGlyph(char32_t codepoint) const;
    // The face that draws codepoint: the first of the chain that has it, else a system
    // face found for it; null when no face has it.
    FontFace* FaceFor(char32_t codepoint);
    // The chain's first face, for characters no face has.
    FontFace* PrimaryFace() const { return chain_.empty() ? nullptr : chain_.front().get(); }
    GlyphAtlas& atlas() const;
    const Texture* atlasTexture() const { return atlas().texture().get(); }

private:
    std::string name_;
    std::vector<std::shared_ptr<FontFace>> chain_;
    std::shared_ptr<FontContext> context_;
    std::unordered_map<uint64_t, GlyphInfo> cache_;
    std::unordered_map<int, FontMetrics> metrics_;
    uint32_t generation_ = 0;
};

}  // namespace qv

#pragma once
// The fonts of the game, found on the system: DejaVu Sans Bold / DejaVu Sans as
// title (A) and body (B) fonts for the Latin, Cyrillic, Arabic and Vietnamese
// languages, Droid Sans Fallback for Japanese and Chinese, and NanumGothic for
// Korean (Debian's Droid build has almost no Hangul). Every font falls back to
// the others, then to any system font that has the character.
// Works headless: layout needs only FreeType and the CPU-side atlas.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Font.h"

namespace qv {

struct LanguageFonts {
    std::shared_ptr<Font> title;  // font A: titles, buttons, values
    std::shared_ptr<Font> body;   // font B: body texts and notes
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // False when not even one usable font file was found; error() names what is missing.
    bool ok() const { return static_cast<bool>(sans_); }
    const std::string& error() const { return error_; }

    const std::shared_ptr<Font>& sans() const { return sans_; }
    const std::shared_ptr<Font>& sansBold() const { return sansBold_; }
    const std::shared_ptr<Font>& cjk() const { return cjk_; }
    const std::shared_ptr<Font>& cjkBold() const { return cjkBold_; }
    const std::shared_ptr<Font>& korean() const { return korean_; }
    const std::shared_ptr<Font>& koreanBold() const { return koreanBold_; }

    // By the language's short code: EN RU FR DE ES PT SA JP KR CN VN (any case);
    // unknown codes get the Latin pair.
    LanguageFonts ForLanguage(std::string_view code) const;
    // A font file of one's own, with the usual fallbacks behind it.
    std::shared_ptr<Font> LoadFile(const std::string& path, const std::string& name);

    GlyphAtlas& atlas();
    const Texture* atlasTexture();

    // The file of a family (fontconfig first, then Debian's paths); empty if none.
    static std::string FindFontFile(const std::string& family, bool bold);

private:
    std::shared_ptr<FontContext> context_;
    std::shared_ptr<FontFace> dejavu_, dejavuBold_, droid_, droidBold_, nanum_, nanumBold_;
    std::shared_ptr<Font> sans_, sansBold_, cjk_, cjkBold_, korean_, koreanBold_;
    std::string error_;
};

}  // namespace qv

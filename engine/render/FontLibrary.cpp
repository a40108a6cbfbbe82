/*
 * Finds the game's font files and builds from them a regular and a bold Font for each script
 * group. The constructor looks up the families, opens their faces through a shared FontContext,
 * then arranges them in chains that begin with the wanted family and go on to the others, so mixed
 * text still draws. Fonts whose chain came out empty borrow another, and ForLanguage then only
 * picks a pair. The Fonts hold the same context, and with it one atlas, so one texture serves them
 * all.
 */
#include "engine/render/FontLibrary.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/render/FontContext.h"

namespace qv {

namespace {
bool SameFamily(std::string_view a, std::string_view b) {
    // Sizes are compared first, so the walk over b stays in range. The casts matter because
    // tolower is undefined for negative char values, which UTF-8 bytes can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string DebianPath(const std::string& family, bool bold) {
    if (SameFamily(family, "DejaVu Sans"))
        return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Bold is ignored here: the regular file is the answer either way.
    if (SameFamily(family, "Droid Sans Fallback"))
        return "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
    if (SameFamily(family, "NanumGothic"))
        return bold ? "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"
                    : "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    return {};
}
}  // namespace

std::string FontLibrary::FindFontFile(const std::string& family, bool bold) {
    std::string found;
#ifndef __EMSCRIPTEN__  // a page has only the fonts packed with it, at Debian's paths
    if (FcInit()) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
        FcPatternAddInteger(pat, FC_WIDTH, FC_WIDTH_NORMAL);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pat, &result);
        if (match) {
            // Both strings point into match, so the path is copied into found before match is
            // destroyed. A demibold answer counts as bold.
            FcChar8* fam = nullptr;
            FcChar8* file = nullptr;
            int weight = 0;
            // fontconfig always answers with something; take it only if it is what we asked for.
            if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
                SameFamily(reinterpret_cast<const char*>(fam), family) &&
                FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                (weight >= FC_WEIGHT_DEMIBOLD) == bold)
                found = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
#endif
    if (found.empty()) {
        std::string path = DebianPath(family, bold);
        std::error_code ec;
        // The error_code overload reports a failed check as false instead of throwing.
        if (!path.empty() && std::filesystem::exists(path, ec)) found = path;
    }
    return found;
}

FontLibrary::FontLibrary() : context_(std::make_shared<FontContext>()) {
    auto open = [&](const std::string& family, bool bold, bool embolden) {
        std::string path = FindFontFile(family, bold);
        auto face = context_->OpenFace(path, embolden);
        // An empty path opens no face, so a family that was not found ends here too. Lines add up,
        // and error_ may hold some while ok() is true.
        if (!face) error_ += "font not found: " + family + (bold ? " Bold" : "") + "\n";
        return face;
    };
    dejavu_ = open("DejaVu Sans", false, false);
    dejavuBold_ = open("DejaVu Sans", true, false);
    droid_ = open("Droid Sans Fallback", false, false);
    // Droid has no bold cut; titles get a synthetic one.
    if (droid_) droidBold_ = context_->OpenFace(droid_->path(), true);
    // DejaVu gets the same treatment if its bold file is missing, though that file stays listed in
    // error_.
    if (!dejavuBold_ && dejavu_) dejavuBold_ = context_->OpenFace(dejavu_->path(), true);
    nanum_ = open("NanumGothic", false, false);
    nanumBold_ = open("NanumGothic", true, false);

    auto make = [&](const char* name, std::initializer_list<std::shared_ptr<FontFace>> faces) {
        std::vector<std::shared_ptr<FontFace>> chain;
        // Missing faces are left out, and so are repeats: the context returns the same face for
        // the same path and style.
        for (const auto& f : faces)
            if (f && std::find(chain.begin(), chain.end(), f) == chain.end()) chain.push_back(f);
        return chain.empty() ? nullptr : std::make_shared<Font>(name, std::move(chain), context_);
    };
    sans_ = make("DejaVu Sans", {dejavu_, droid_, nanum_});
    // Bold chains put a family's regular face right after its bold one, so a character missing in
    // bold stays in the family's style.
    sansBold_ =
        make("DejaVu Sans Bold", {dejavuBold_, dejavu_, droidBold_, droid_, nanumBold_, nanum_});
    cjk_ = make("Droid Sans Fallback", {droid_, nanum_, dejavu_});
    cjkBold_ = make("Droid Sans Fallback Bold",
                    {droidBold_, droid_, nanumBold_, nanum_, dejavuBold_, dejavu_});
    korean_ = make("NanumGothic", {nanum_, droid_, dejavu_});
    koreanBold_ =
        make("NanumGothic Bold", {nanumBold_, nanum_, droidBold_, droid_, dejavuBold_, dejavu_});
    // The order counts, since each line borrows from fonts settled above it.
    if (!sans_) sans_ = cjk_ ? cjk_ : korean_;
    if (!sansBold_) sansBold_ = sans_;
    if (!cjk_) cjk_ = sans_;
    if (!cjkBold_) cjkBold_ = sansBold_;
    if (!korean_) korean_ = cjk_;
    if (!koreanBold_) koreanBold_ = cjkBold_;
}

FontLibrary::~FontLibrary() = default;

LanguageFonts FontLibrary::ForLanguage(std::string_view code) const {
    std::string c(code);
    for (char& ch : c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (c == "JP" || c == "CN") return {cjkBold_, cjk_};
    if (c == "KR") return {koreanBold_, korean_};
    return {sansBold_, sans_};
}

std::shared_ptr<Font> FontLibrary::LoadFile(const std::string& path, const std::string& name) {
    auto face = context_->OpenFace(path, false);
    if (!face) return nullptr;
    // Fallback faces that failed to open are null here, and the Font constructor drops them.
    // Sharing context_ puts the glyphs in the same atlas as the other fonts.
    return std::make_shared<Font>(
        name, std::vector<std::shared_ptr<FontFace>>{face, dejavu_, droid_, nanum_}, context_);
}

GlyphAtlas& FontLibrary::atlas() {
    return context_->atlas;
}
const Texture* FontLibrary::atlasTexture() {
    return context_->atlas.texture().get();
}

}  // namespace qv

/*
 * Plugs font lookup and text layout into the static hooks of Text, and the glyph atlas into the UI
 * system. The layouter works in screen pixels and leaves its mesh on the Text, to be reused until
 * the layout key changes; the measurer works at scale 1, so its answer is in local units. Both
 * take their settings from SettingsFor and keep a plain pointer to the library.
 */
#include "engine/ui/TextBridge.h"

#include <cmath>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace qv {

namespace {
TextSettings SettingsFor(const Text& t, FontLibrary& fonts, float scale) {
    TextSettings s;
    Font* f = t.font.get();
    if (!f) f = (t.bold ? fonts.sansBold() : fonts.sans()).get();
    s.font = f;
    // Sizes are whole pixels, never below 1: a fontSize of 18 at scale 1.5 gives 27.
    s.size = std::max(1, static_cast<int>(std::lround(t.fontSize * scale)));
    s.color = Color{t.color.r, t.color.g, t.color.b, t.color.a * t.inheritedAlpha};
    s.alignment = t.alignment;
    s.wrap = t.wrap;
    s.richText = t.richText;
    s.lineSpacing = t.lineSpacing;
    s.bestFit = t.bestFit;
    s.minSize = std::max(1, static_cast<int>(std::lround(t.minSize * scale)));
    s.maxSize = s.size;
    return s;
}
}  // namespace

void InstallTextEngine(FontLibrary& fonts, UISystem* ui) {
    FontLibrary* lib = &fonts;
    Text::Layouter() = [lib](Text& t, const Rect& rect, float scale, UIMesh& out) {
        if (scale <= 0) scale = 1;
        TextSettings s = SettingsFor(t, *lib, scale);
        if (!s.font) return;
        Color32 c(s.color);
        // Lay out in screen pixels so glyphs are sharp, then bring back to local units.
        char key[160];
        // The atlas version is in the key so that a changed atlas forces a new layout.
        std::snprintf(key, sizeof key, "%p|%d|%.2f|%.2f|%.2f|%.2f|%d%d%d%d|%d|%u|%d", (void*)s.font,
                      s.size, rect.x, rect.y, rect.width, rect.height, c.r, c.g, c.b, c.a,
                      int(s.alignment), lib->atlasTexture() ? lib->atlasTexture()->version() : 0u,
                      int(s.bestFit));
        // Text is appended outside the fixed buffer, so a long string is not cut off in the key.
        std::string k = std::string(key) + t.text;
        if (k != t.layoutKey) {
            TextLayoutResult r;
            Rect px{rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
            TextLayout::Build(t.text, s, px, r);
            for (UIVertex& v : r.mesh.vertices) v.position = v.position / scale;
            t.layoutMesh = std::move(r.mesh);
            t.layoutKey = std::move(k);
        }
        out.vertices.insert(out.vertices.end(), t.layoutMesh.vertices.begin(),
                            t.layoutMesh.vertices.end());
        // Indices in the cached mesh start at 0 and must be shifted past what `out` already held:
        // 12 vertices after adding 4 gives a base of 8.
        uint32_t base = static_cast<uint32_t>(out.vertices.size() - t.layoutMesh.vertices.size());
        for (uint32_t i : t.layoutMesh.indices) out.indices.push_back(base + i);
    };
    Text::Measurer() = [lib](const Text& t, float width) {
        TextSettings s = SettingsFor(t, *lib, 1);
        if (!s.font) return Vector2{};
        return TextLayout::Measure(t.text, s, t.wrap ? width : -1);
    };
    if (ui) ui->glyphAtlas = [lib] { return lib->atlasTexture(); };
}

}  // namespace qv

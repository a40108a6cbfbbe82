/*
 * Turns UI elements into mesh geometry: images become plain, sliced or filled quads, and text goes
 * to a layout function that a text engine plugs in. The image builders multiply their colour's
 * alpha by inheritedAlpha, so it has to be set before the mesh is built. Without an engine, text
 * draws nothing but still reports an estimated size.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/render/UIGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace qv {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

std::shared_ptr<Texture> UIImage::mainTexture() const {
    return sprite ? sprite->texture : nullptr;
}

void UIImage::PopulateMesh(UIMesh& mesh, const Rect& rectIn) {
    Rect r = rectIn;
    Color32 col(Color{color.r, color.g, color.b, color.a * inheritedAlpha});
    if (preserveAspect && sprite && sprite->rect.height > 0 && r.height > 0) {
        float aspect = sprite->rect.width / sprite->rect.height;
        // A 200 by 100 sprite in a 300 by 100 rectangle compares 3 with 2, so the width drops to
        // 200 and x moves in by 50.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
    // Sliced without a sprite falls through to the plain quad, as does Filled once fillAmount
    // reaches 1.
    if (type == Type::Sliced && sprite) {
        UIGeometry::AddSliced(mesh, r, *sprite, col);
    } else if (type != Type::Filled || fillAmount >= 1) {
        UIGeometry::AddQuad(mesh, r, uv, col);
    } else {
        UIGeometry::AddFilled(mesh, r, uv, col,
                              {fillMethod, fillOrigin, Mathf::Clamp01(fillAmount), fillClockwise});
    }
}

void RawImage::PopulateMesh(UIMesh& mesh, const Rect& r) {
    Color32 col(Color{color.r, color.g, color.b, color.a * inheritedAlpha});
    UIGeometry::AddQuad(mesh, r, uvRect, col);
}

Text::LayoutFn& Text::Layouter() {
    // Built on the first call, so a static initialiser elsewhere can install a function whatever
    // the order.
    static LayoutFn f;
    return f;
}

Text::MeasureFn& Text::Measurer() {
    static MeasureFn f;
    return f;
}

void Text::PopulateMesh(UIMesh& mesh, const Rect& rect) {
    if (text.empty()) return;
    if (auto& f = Layouter()) f(*this, rect, pixelScale, mesh);
}

Vector2 Text::PreferredSize(float width) const {
    if (auto& f = Measurer()) return f(*this, width);
    // Without a text engine: a rough guess that keeps layout sane headless.
    int lines = 1;
    size_t longest = 0, cur = 0;
    for (char ch : text) {
        if (ch == '\n') {
            ++lines;
            longest = std::max(longest, cur);
            cur = 0;
        } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
            // UTF-8 continuation bytes are skipped, so an accented letter of two bytes counts
            // once.
            ++cur;
        }
    }
    longest = std::max(longest, cur);
    float w = longest * fontSize * 0.55f;
    // 30 characters at size 20 give 330; in a width of 100 that adds 3 lines and caps w at 100.
    if (width > 0 && wrap && w > width) {
        lines += static_cast<int>(w / width);
        w = width;
    }
    return {w, lines * fontSize * 1.2f * lineSpacing};
}

}  // namespace qv

#pragma once
// Everything drawn on a canvas: a colour, a mesh in local space, an optional
// texture, and whether pointer hits stop at it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UIGeometry.h"
#include "engine/render/UIMesh.h"

namespace qv {

class RectTransform;
class Font;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    template <class V>
    void Reflect(V& v) {
        v("color", color)("raycastTarget", raycastTarget);
    }
    RectTransform* rectTransform() const;
    // Fills mesh in local space for the element's rectangle.
    virtual void PopulateMesh(UIMesh& mesh, const Rect& rect) = 0;
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
    // Text samples the glyph atlas; everything else samples an image or nothing.
    virtual bool isText() const { return false; }
    // Extra alpha from fades (CanvasGroup); set while drawing.
    float inheritedAlpha = 1;
};

// Plugs into a graphic's mesh after it is built (the two-colour gradient is one).
class MeshModifier : public Component {
public:
    virtual void ModifyMesh(UIMesh& mesh) = 0;
};

class UIImage : public Graphic {
    QV_COMPONENT(UIImage)
public:
    enum class Type { Simple, Sliced, Filled };
    using FillMethod = UIGeometry::FillMethod;
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0
                         // bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("type", type)("fillMethod", fillMethod)("fillAmount", fillAmount)(
            "fillOrigin", fillOrigin)("fillClockwise", fillClockwise)("preserveAspect",
                                                                      preserveAspect);
    }
    void PopulateMesh(UIMesh& mesh, const Rect& rect) override;
    std::shared_ptr<Texture> mainTexture() const override;
};

class RawImage : public Graphic {
    QV_COMPONENT(RawImage)
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("uvRect", uvRect);
    }
    void PopulateMesh(UIMesh& mesh, const Rect& rect) override;
    std::shared_ptr<Texture> mainTexture() const override { return texture; }
};

class Text : public Graphic {
    QV_COMPONENT(Text)
public:
    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 28;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1;
    bool wrap = true;      // horizontal overflow wraps inside the rectangle
    bool richText = true;  // <color=…> tags
    bool bestFit = false;  // shrink to fit the rectangle
    int minSize = 10;

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("text", text)("fontSize", fontSize)("alignment", alignment)("lineSpacing", lineSpacing)(
            "wrap", wrap)("richText", richText)("bestFit", bestFit);
    }
    void PopulateMesh(UIMesh& mesh, const Rect& rect) override;
    bool isText() const override { return true; }
    // Screen pixels per local unit, set while drawing so glyphs rasterise sharp.
    float pixelScale = 1;
    // Cache of the text engine's last layout.
    std::string layoutKey;
    UIMesh layoutMesh;
    // Size the text wants for a given width (width < 0: unbounded).
    Vector2 PreferredSize(float width) const;

    // The renderer's text engine plugs in here.
    using LayoutFn = std::function<void(Text&, const Rect&, float pixelScale, UIMesh&)>;
    using MeasureFn = std::function<Vector2(const Text&, float width)>;
    static LayoutFn& Layouter();
    static MeasureFn& Measurer();
};

}  // namespace qv

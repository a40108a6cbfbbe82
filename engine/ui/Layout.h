#pragma once
// Layout groups stack their children; a layout element states the size a
// child would like; a content size fitter grows a rectangle to its content.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace qv {

class RectTransform;

class LayoutElement : public Component {
    QV_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;  // -1: not set
    template <class V>
    void Reflect(V& v) {
        v("ignoreLayout", ignoreLayout)("minWidth", minWidth)("minHeight", minHeight)(
            "preferredWidth", preferredWidth)("preferredHeight", preferredHeight);
    }
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    template <class V>
    void Reflect(V& v) {
        v("left", left)("right", right)("top", top)("bottom", bottom);
    }
};

class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;
    template <class V>
    void Reflect(V& v) {
        v("padding", padding)("spacing", spacing)("childAlignment", childAlignment)(
            "childControlWidth", childControlWidth)("childControlHeight", childControlHeight)(
            "childForceExpandWidth", childForceExpandWidth)("childForceExpandHeight",
                                                            childForceExpandHeight);
    }
    // Places the children inside the group's rectangle.
    virtual void Arrange(RectTransform& self) = 0;
    virtual Vector2 PreferredSize(RectTransform& self) = 0;
};

class VerticalLayoutGroup : public LayoutGroup {
    QV_COMPONENT(VerticalLayoutGroup)
public:
    void Arrange(RectTransform& self) override;
    Vector2 PreferredSize(RectTransform& self) override;
};

class HorizontalLayoutGroup : public LayoutGroup {
    QV_COMPONENT(HorizontalLayoutGroup)
public:
    void Arrange(RectTransform& self) override;
    Vector2 PreferredSize(RectTransform& self) override;
};

class GridLayoutGroup : public LayoutGroup {
    QV_COMPONENT(GridLayoutGroup)
public:
    Vector2 cellSize{100, 100};
    Vector2 cellSpacing{0, 0};
    int columns = 0;  // 0: as many as fit
    template <class V>
    void Reflect(V& v) {
        LayoutGroup::Reflect(v);
        v("cellSize", cellSize)("cellSpacing", cellSpacing)("columns", columns);
    }
    void Arrange(RectTransform& self) override;
    Vector2 PreferredSize(RectTransform& self) override;

private:
    int Columns(float width) const;
};

class ContentSizeFitter : public Component {
    QV_COMPONENT(ContentSizeFitter)
public:
    bool fitWidth = false, fitHeight = true;
    template <class V>
    void Reflect(V& v) {
        v("fitWidth", fitWidth)("fitHeight", fitHeight);
    }
};

namespace Layout {
// The size a UI element would like, from its layout element, layout group or text.
Vector2 PreferredSize(RectTransform& rt, float widthHint = -1);
}  // namespace Layout

}  // namespace qv

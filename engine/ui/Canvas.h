#pragma once
// The root of a screen-space UI: scales the 480 × 800 reference layout to
// the screen, matching width and height half-and-half (log space). A screen
// wider than the reference shape (a landscape window) shows the whole
// reference layout scaled to its height, centred; the scene fills the sides.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qv {

class Canvas : public Component {
    QV_COMPONENT(Canvas)
public:
    Vector2 referenceResolution{480, 800};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    template <class V>
    void Reflect(V& v) {
        v("referenceResolution", referenceResolution)("matchWidthOrHeight", matchWidthOrHeight)(
            "sortingOrder", sortingOrder);
    }
    float scaleFactor() const { return scale_; }
    // Screen pixels per canvas unit for a screen of the given size.
    float ComputeScale(int screenWidth, int screenHeight) const;
    void SetScale(float s) { scale_ = s; }
    void OnEnable() override;
    // The canvas rectangle in canvas units, centred on the screen, for that scale.
    Rect LayoutRect(int screenWidth, int screenHeight, float scale) const;
    // True when the screen is wider than the reference shape.
    bool Landscape(int screenWidth, int screenHeight) const;

private:
    float scale_ = 1;
};

// Fades and blocks a whole subtree.
class CanvasGroup : public Component {
    QV_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    template <class V>
    void Reflect(V& v) {
        v("alpha", alpha)("interactable", interactable)("blocksRaycasts", blocksRaycasts);
    }
};

// Clips the drawing and the pointer hits of its subtree to its rectangle.
class RectMask2D : public Component {
    QV_COMPONENT(RectMask2D)
};

}  // namespace qv

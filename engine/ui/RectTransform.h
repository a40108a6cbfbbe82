#pragma once
// The rectangle of a UI element inside its parent's rectangle: anchors,
// pivot, anchored position and size, in canvas units (480 × 800 reference).
// The element's transform.localPosition stays in step with the anchored
// position, so code may move UI either way.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qv {

class RectTransform : public Component {
    QV_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    template <class V>
    void Reflect(V& v) {
        v("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot)(
            "anchoredPosition", anchoredPosition)("sizeDelta", sizeDelta);
    }

    // Local rectangle relative to the pivot (as of the last layout pass).
    Rect rect() const { return rect_; }
    Vector2 size() const { return {rect_.width, rect_.height}; }
    void SetSize(Vector2 s);  // keeps the anchors
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent: anchors 0..1, no offsets.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
    RectTransform* parentRect() const;

    // Recomputes rect and local position from the parent's rect.
    void Layout(const Rect* parentRect);
    // Element local space to screen pixels, from the last layout pass.
    const Matrix4x4& screenMatrix() const { return screenMatrix_; }
    void SetScreenMatrix(const Matrix4x4& m) { screenMatrix_ = m; }
    Vector2 ScreenToLocal(Vector2 screen) const;
    Vector2 LocalToScreen(Vector2 local) const;
    // Screen-space bounding box of the rectangle.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 screen) const;

private:
    Rect rect_{-50, -50, 100, 100};
    Vector3 syncedLocal_{};
    bool synced_ = false;
    Matrix4x4 screenMatrix_;
};

}  // namespace qv

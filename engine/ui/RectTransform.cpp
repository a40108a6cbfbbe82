/*
 * Resolves anchors, pivot and offsets into a local rectangle and a transform position, and
 * converts points between that local space and the screen. Layout needs the parent's finished
 * rectangle, so parents go before children. The screen methods combine the rectangle with the
 * matrix given to SetScreenMatrix, so both must be up to date.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace qv {

RectTransform* RectTransform::parentRect() const {
    Transform* p = gameObject()->transform().parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

void RectTransform::SetSize(Vector2 s) {
    // The difference between rectangle and sizeDelta is what the anchors contribute. A width of
    // 300 with sizeDelta -20 means 320 from the anchors, so SetSize to 200 stores -120. An empty
    // rectangle counts as no contribution.
    Vector2 stretch = rect_.width != 0 || rect_.height != 0
                          ? Vector2{rect_.width - sizeDelta.x, rect_.height - sizeDelta.y}
                          : Vector2{};
    sizeDelta = s - stretch;
    rect_.x = -pivot.x * s.x;
    rect_.y = -pivot.y * s.y;
    rect_.width = s.x;
    rect_.height = s.y;
}

void RectTransform::Layout(const Rect* parent) {
    Transform& t = gameObject()->transform();
    Rect pr = parent ? *parent : Rect{0, 0, 0, 0};
    // Where the anchors put the pivot, relative to the parent's pivot.
    Vector2 amin{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
    Vector2 amax{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
    Vector2 size{amax.x - amin.x + sizeDelta.x, amax.y - amin.y + sizeDelta.y};
    Vector2 anchorRef{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
    Vector3 local = t.localPosition();
    // The first pass skips this, so the stored anchoredPosition wins then. Later, if both were
    // changed between passes, the transform wins.
    if (synced_ && (local.x != syncedLocal_.x || local.y != syncedLocal_.y)) {
        // Someone moved the transform: take its position as the new anchored position.
        anchoredPosition = {local.x - anchorRef.x, local.y - anchorRef.y};
    }
    Vector3 want{anchorRef.x + anchoredPosition.x, anchorRef.y + anchoredPosition.y, local.z};
    if (want.x != local.x || want.y != local.y) t.SetLocalPosition(want);
    syncedLocal_ = want;
    synced_ = true;
    // The pivot is the local origin: a width of 100 with pivot 0.25 spans -25 to 75.
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace qv

namespace qv {

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
    Vector3 p = screenMatrix_.Inverse().MultiplyPoint({screen.x, screen.y, 0});
    return {p.x, p.y};
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    Vector3 p = screenMatrix_.MultiplyPoint({local.x, local.y, 0});
    return {p.x, p.y};
}

Rect RectTransform::ScreenRect() const {
    // All four corners are needed, since under rotation any of them can be the extreme one.
    Vector2 c[4] = {LocalToScreen({rect_.x, rect_.y}), LocalToScreen({rect_.xMax(), rect_.y}),
                    LocalToScreen({rect_.x, rect_.yMax()}),
                    LocalToScreen({rect_.xMax(), rect_.yMax()})};
    Vector2 mn = c[0], mx = c[0];
    for (auto& p : c) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    // Testing in local space follows a rotated rectangle exactly, where ScreenRect gives only its
    // bounding box. Points on the edges count as inside.
    Vector2 l = ScreenToLocal(screen);
    return l.x >= rect_.x && l.x <= rect_.xMax() && l.y >= rect_.y && l.y <= rect_.yMax();
}

}  // namespace qv

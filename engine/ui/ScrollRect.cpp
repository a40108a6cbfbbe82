/*
 * Scrolls a content rectangle inside a view, and also steps simple falling bodies that stack on
 * each other. Dragging places the content from where the press began, and LateUpdate takes over
 * afterwards with inertia and the pull back to the edges. Both ask CalculateOffset how far the
 * content would leave its limits, then move it through SetContentPosition, which keeps anchors,
 * transform and listeners in step.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace qv {

namespace {
// Resistance grows with distance and the result stays below viewSize: 100 past the edge of a view
// of 100 gives about 35.5.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(over);
}
}  // namespace

RectTransform* ScrollRect::View() {
    return viewport ? viewport.get() : GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() {
    RectTransform* v = View();
    return v ? v->rect() : Rect{};
}

// Content rectangle in the viewport's local space, at least as large as the view.
Rect ScrollRect::ContentBounds() {
    RectTransform* c = content.get();
    if (!c) return {};
    // Adding the local position gives view coordinates when the content is a direct child of the
    // view, neither scaled nor rotated.
    Rect cr = c->rect();
    Vector3 lp = c->gameObject()->transform().localPosition();
    Rect b{lp.x + cr.x, lp.y + cr.y, cr.width, cr.height};
    Rect v = ViewBounds();
    // The padding is split by pivot: content 60 wide in a view of 100 with pivot 0 gains 40 on the
    // right. Small content thus has exactly one resting place.
    if (b.width < v.width) {
        float grow = v.width - b.width;
        b.x -= grow * c->pivot.x;
        b.width = v.width;
    }
    if (b.height < v.height) {
        float grow = v.height - b.height;
        b.y -= grow * c->pivot.y;
        b.height = v.height;
    }
    return b;
}

// Returns the correction to add after moving by delta, zero while the view stays covered. Content
// from -50 to 150 over a view from 0 to 100, moved by 70, would start at 20, so off.x is -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
    Vector2 off;
    if (movementType == Movement::Unrestricted) return off;
    Rect c = ContentBounds(), v = ViewBounds();
    if (horizontal) {
        float mn = c.x + delta.x, mx = c.xMax() + delta.x;
        if (mn > v.x)
            off.x = v.x - mn;
        else if (mx < v.xMax())
            off.x = v.xMax() - mx;
    }
    if (vertical) {
        float mn = c.y + delta.y, mx = c.yMax() + delta.y;
        if (mx < v.yMax())
            off.y = v.yMax() - mx;
        else if (mn > v.y)
            off.y = v.y - mn;
    }
    return off;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    // Listeners hear only of real changes; a locked axis was already reset to its current value
    // above.
    if (p == c->anchoredPosition) return;
    Vector2 d = p - c->anchoredPosition;
    c->anchoredPosition = p;
    // Keep the transform in step now, so bounds read this frame are current.
    Transform& t = c->gameObject()->transform();
    // Layout takes a moved transform as the new anchored position, so both must shift by the same
    // amount or it would undo one of them.
    Vector3 lp = t.localPosition();
    t.SetLocalPosition({lp.x + d.x, lp.y + d.y, lp.z});
    if (RectTransform* pr = c->parentRect()) {
        Rect r = pr->rect();
        c->Layout(&r);
    }
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerData& p) {
    RectTransform* v = View();
    if (!v || !content) return;
    dragging_ = true;
    velocity = {};
    // Uses the press position, so the distance covered before the drag was recognised is not lost.
    pointerStart_ = v->ScreenToLocal(p.pressPosition);
    contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerData& p) {
    if (!dragging_) OnBeginDrag(p);
    RectTransform* v = View();
    if (!v || !content) return;
    Vector2 local = v->ScreenToLocal(p.position);
    // Computed from the start of the drag rather than step by step, so the content stays under the
    // pointer and returns from an edge without drift.
    Vector2 pos = contentStart_ + (local - pointerStart_);
    Vector2 off = CalculateOffset(pos - content->anchoredPosition);
    pos += off;
    if (movementType == Movement::Elastic) {
        Rect vb = ViewBounds();
        // off points back inside, so subtracting its damped value leaves some overshoot: with
        // off.x at -100 and a view of 100, the content rests about 35.5 past the edge.
        if (off.x != 0) pos.x -= RubberDelta(off.x, vb.width);
        if (off.y != 0) pos.y -= RubberDelta(off.y, vb.height);
    }
    SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    // The drag velocity below divides by dt.
    if (dt <= 0) return;
    Vector2 off = CalculateOffset({});
    if (!dragging_ && (off.x != 0 || off.y != 0 || velocity.x != 0 || velocity.y != 0)) {
        Vector2 pos = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? pos.x : pos.y;
            float& vel = axis == 0 ? velocity.x : velocity.y;
            float o = axis == 0 ? off.x : off.y;
            if (movementType == Movement::Elastic && o != 0) {
                p = Mathf::SmoothDamp(p, p + o, vel, elasticity, dt);
                if (std::fabs(vel) < 1) vel = 0;
            } else if (inertia) {
                // The rate is the share of speed kept per second, which makes the slowdown
                // independent of frame rate: at 0.1, two steps of half a second together leave a
                // tenth.
                vel *= std::pow(decelerationRate, dt);
                // Exponential decay never reaches zero by itself, so speeds under 1 unit per
                // second are cut off.
                if (std::fabs(vel) < 1) vel = 0;
                p += vel * dt;
            } else {
                vel = 0;
            }
        }
        // Applied after both axes have moved, so clamped content is put back at the edge in the
        // same frame.
        if (movementType == Movement::Clamped) pos += CalculateOffset(pos - c->anchoredPosition);
        SetContentPosition(pos);
    }
    if (dragging_ && inertia) {
        // Blending evens out jerky pointer movement: at 60 frames per second each new sample
        // weighs about a sixth.
        Vector2 v = (c->anchoredPosition - prevPosition_) / dt;
        velocity = Vector2::Lerp(velocity, v, dt * 10);
    }
    // Also stored while not dragging, so the first dragged frame measures one frame's movement.
    prevPosition_ = c->anchoredPosition;
}

Vector2 ScrollRect::normalizedPosition() {
    Rect cb = ContentBounds(), v = ViewBounds();
    Vector2 n;
    // Content 300 wide starting at -50 in a view of 100 from 0 gives 50 / 200 = 0.25. An axis with
    // no room to scroll reports 0.
    if (cb.width > v.width) n.x = Mathf::Clamp01((v.x - cb.x) / (cb.width - v.width));
    if (cb.height > v.height) n.y = Mathf::Clamp01((v.y - cb.y) / (cb.height - v.height));
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    RectTransform* c = content.get();
    if (!c) return;
    Rect cb = ContentBounds(), v = ViewBounds();
    Vector2 pos = c->anchoredPosition;
    // The first term brings the starting edges together, the second moves on by the wanted share.
    // In the example above, 0.5 shifts by 50 - 100 = -50. n is not clamped here.
    if (cb.width > v.width) pos.x += (v.x - cb.x) - n.x * (cb.width - v.width);
    if (cb.height > v.height) pos.y += (v.y - cb.y) - n.y * (cb.height - v.height);
    SetContentPosition(pos);
}

void UIBody2D::FixedUpdate() {
    if (!simulated) return;
    float dt = Time::fixedDeltaTime();
    velocity.y += -9.81f * gravityScale * dt;
    // Forces gathered since the last step act once. They are dropped even when the mass is 0 or
    // less, so they cannot pile up.
    if (mass > 0) velocity += pendingForce_ * (dt / mass);
    pendingForce_ = {};
    Transform& t = gameObject()->transform();
    Vector3 p = t.localPosition();
    p.x += velocity.x * dt;
    p.y += velocity.y * dt;
    // Rest on the floor or on the highest body below that overlaps in x.
    float rest = floorY;
    RectTransform* mine = GetComponent<RectTransform>();
    Rect mr = mine ? mine->rect() : Rect{};
    // Support is judged from the position before this step, so a body falling far in one step
    // still lands on what was beneath it.
    Vector3 before = t.localPosition();
    if (Transform* parent = t.parent()) {
        for (Transform* s : parent->children()) {
            if (s == &t || !s->gameObject()->activeSelf()) continue;
            auto* other = s->gameObject()->GetComponent<UIBody2D>();
            auto* ort = s->gameObject()->GetComponent<RectTransform>();
            if (!other || !ort) continue;
            Vector3 op = s->localPosition();
            Rect orr = ort->rect();
            // Strict comparisons let bodies that merely touch side by side fall past each other.
            bool overlapX =
                op.x + orr.x < before.x + mr.xMax() && op.x + orr.xMax() > before.x + mr.x;
            // A body supports this one if its top is no more than 0.5 above this one's bottom,
            // which tolerates slight sinking. Subtracting mr.y turns that top into a pivot height:
            // top 100 with mr.y at -50 gives 150.
            float otherTop = op.y + orr.yMax();
            if (overlapX && otherTop <= before.y + mr.y + 0.5f)
                rest = std::max(rest, otherTop - mr.y);
        }
    }
    if (p.y < rest) {
        p.y = rest;
        // Only downward speed is stopped, so an upward push survives contact.
        if (velocity.y < 0) velocity.y = 0;
    }
    // Cleared after the move above, so a sideways push acts for a single step.
    velocity.x = 0;  // the stack only moves vertically
    t.SetLocalPosition(p);
}

}  // namespace qv

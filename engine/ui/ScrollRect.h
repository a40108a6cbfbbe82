#pragma once
// A dragged viewport over larger content, with rubber-band edges and
// inertia that slows by decelerationRate per second.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Widgets.h"

namespace qv {

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
    QV_COMPONENT(ScrollRect)
public:
    enum class Movement { Unrestricted, Elastic, Clamped };
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rectangle
    bool horizontal = false, vertical = true;
    Movement movementType = Movement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vector2 velocity;
    UIEvent<Vector2> onValueChanged;

    template <class V>
    void Reflect(V& v) {
        v("content", content)("viewport", viewport)("horizontal", horizontal)("vertical", vertical)(
            "movementType", movementType)("elasticity", elasticity)("inertia", inertia)(
            "decelerationRate", decelerationRate);
    }
    bool dragging() const { return dragging_; }
    // 0 at the bottom/left end, 1 at the top/right end.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 p);
    void StopMovement() { velocity = {}; }

    void OnBeginDrag(const PointerData& p) override;
    void OnDrag(const PointerData& p) override;
    void OnEndDrag(const PointerData&) override { dragging_ = false; }
    bool WantsDrag() const override { return true; }
    void LateUpdate() override;

private:
    RectTransform* View();
    Rect ViewBounds();
    Rect ContentBounds();
    Vector2 CalculateOffset(Vector2 delta);
    void SetContentPosition(Vector2 p);
    bool dragging_ = false;
    Vector2 pointerStart_, contentStart_, prevPosition_;
};

// The small 2D body that lets stacked UI elements fall into place: gravity,
// velocity changes, and resting on the element below or on the floor.
class UIBody2D : public Component {
    QV_COMPONENT(UIBody2D)
public:
    float gravityScale = 1;
    float mass = 1;
    float floorY = 0;  // lowest local y of the pivot
    Vector2 velocity;
    bool simulated = true;
    template <class V>
    void Reflect(V& v) {
        v("gravityScale", gravityScale)("mass", mass)("floorY", floorY)("simulated", simulated);
    }
    // A force for one physics step, as a 2D physics engine applies it.
    void AddForce(Vector2 force) { pendingForce_ += force; }
    void FixedUpdate() override;

private:
    Vector2 pendingForce_;
};

}  // namespace qv

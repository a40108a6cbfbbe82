#pragma once
// What a UI element implements to receive the pointer. The event system
// sends a press to the topmost element under the pointer that has a handler
// (searching up from the graphic hit), then drags and the release to it.
#include "engine/core/Math.h"

namespace qv {

struct PointerData {
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 pressPosition;  // where the press began
    Vector2 delta;          // since the last event, in screen pixels
    float canvasScale = 1;  // screen pixels per canvas unit
    bool dragging = false;  // moved past the drag threshold
    int pointerId = 0;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerData&) {}
    virtual void OnBeginDrag(const PointerData&) {}
    virtual void OnDrag(const PointerData&) {}
    virtual void OnEndDrag(const PointerData&) {}
    virtual void OnPointerUp(const PointerData&) {}
    // Released over the element that was pressed, without a drag.
    virtual void OnPointerClick(const PointerData&) {}
    // Drags that start on this element may be handed to a scroll area above it.
    virtual bool WantsDrag() const { return false; }
};

}  // namespace qv

#pragma once
// The bot's finger. Gestures become pointer events on the world's input, one
// event a frame, so a swipe or a tap takes the path a player's touch takes.
#include <deque>

#include "engine/core/Math.h"
#include "engine/ui/Input.h"

namespace qv {

class TouchPad {
public:
    // From press to release over four frames: down, half way, all the way, up.
    void Swipe(Vector2 from, Vector2 to);
    void Tap(Vector2 at);
    // Two taps a frame apart, well inside the game's double-tap window.
    void DoubleTap(Vector2 at);

    // Sends this frame's event, if any. Call once a frame.
    void Frame(Input& input);
    bool busy() const { return !steps_.empty(); }
    // Lifts a finger that is down, so no press is left hanging.
    void Cancel(Input& input);

private:
    struct Step {
        PointerEvent::Type type;
        Vector2 position;
    };
    std::deque<Step> steps_;
    bool down_ = false;
    Vector2 last_;
};

}  // namespace qv

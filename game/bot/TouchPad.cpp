/*
 * Gestures are broken into single pointer steps and queued, and Frame sends the oldest one per
 * call, so gestures queued together play one after another.
 */
#include "game/bot/TouchPad.h"

namespace qv {

void TouchPad::Swipe(Vector2 from, Vector2 to) {
    steps_.push_back({PointerEvent::Down, from});
    steps_.push_back({PointerEvent::Move, Vector2::Lerp(from, to, 0.5f)});
    steps_.push_back({PointerEvent::Move, to});
    steps_.push_back({PointerEvent::Up, to});
}

void TouchPad::Tap(Vector2 at) {
    steps_.push_back({PointerEvent::Down, at});
    steps_.push_back({PointerEvent::Up, at});
}

void TouchPad::DoubleTap(Vector2 at) {
    Tap(at);
    Tap(at);
}

void TouchPad::Frame(Input& input) {
    if (steps_.empty()) return;
    const Step step = steps_.front();
    steps_.pop_front();
    input.QueuePointer(step.type, step.position);
    down_ = step.type != PointerEvent::Up;
    last_ = step.position;
}

void TouchPad::Cancel(Input& input) {
    steps_.clear();
    // last_ is the position last sent, so the release lands where the finger is, not where the
    // dropped steps would have taken it.
    if (down_) input.QueuePointer(PointerEvent::Up, last_);
    down_ = false;
}

}  // namespace qv

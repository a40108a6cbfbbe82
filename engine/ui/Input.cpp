/*
 * Collects key, pointer and text events in queues and applies them all at once in FrameStart, so
 * what readers see stays fixed for the rest of the frame. Held state carries over between frames,
 * while the down and up flags last for one.
 */
#include "engine/ui/Input.h"

#include "engine/core/World.h"

namespace qv {

void Input::QueuePointer(PointerEvent::Type type, Vector2 position, int pointerId) {
    queuedPointer_.push_back({type, position, pointerId});
}

void Input::QueueKey(Key key, bool down) {
    // FrameStart indexes its arrays by key without a check, so keys out of range are dropped here.
    if (key == Key::Unknown || Index(key) >= kKeys) return;
    queuedKeys_.push_back({key, down});
}

void Input::QueueText(const std::string& utf8) {
    queuedText_ += utf8;
}

void Input::SetScreenSize(int width, int height) {
    if (width > 0) screenWidth_ = width;
    if (height > 0) screenHeight_ = height;
}

void Input::FrameStart(World&) {
    down_.fill(false);
    up_.fill(false);
    for (const auto& [key, isDown] : queuedKeys_) {
        int i = Index(key);
        // Comparing with held_ ignores repeated downs. A press and release queued together set
        // both flags and leave the key not held.
        if (isDown && !held_[i]) down_[i] = true;
        if (!isDown && held_[i]) up_[i] = true;
        held_[i] = isDown;
    }
    frameEvents_.swap(queuedPointer_);
    queuedPointer_.clear();
    pointerDown_ = pointerUp_ = false;
    for (const PointerEvent& e : frameEvents_) {
        pointerPosition_ = e.position;
        if (e.type == PointerEvent::Down) pointerDown_ = pointerHeld_ = true;
        if (e.type == PointerEvent::Up) {
            pointerUp_ = true;
            pointerHeld_ = false;
        }
    }
    frameText_.swap(queuedText_);
    queuedText_.clear();
    // The tap reads the key queue itself, so it must run before the clear below.
    if (tap_) tap_->OnFrameInput(frameEvents_, queuedKeys_, frameText_);
    queuedKeys_.clear();
}

Input* Input::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<Input>() : nullptr;
}

int Screen::width() {
    Input* in = Input::Current();
    return in ? in->screenWidth() : 480;
}

int Screen::height() {
    Input* in = Input::Current();
    return in ? in->screenHeight() : 800;
}

}  // namespace qv

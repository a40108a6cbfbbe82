#pragma once
// Keys, pointer and text input for one world. The window (or a test, or the
// bot) queues events; they take effect at the start of the next frame, so a
// scripted touch goes down exactly the path a player's does.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/render/WindowEvent.h"

namespace qv {

struct PointerEvent {
    enum Type { Down, Move, Up } type = Down;
    Vector2 position;  // screen pixels, origin bottom-left
    int pointerId = 0;
};

// Sees the events of every frame as they take effect, in order (the replay recorder);
// called each frame, with or without events.
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void OnFrameInput(const std::vector<PointerEvent>& pointer,
                              const std::vector<std::pair<Key, bool>>& keys,
                              const std::string& text) = 0;
};

class Input : public System {
public:
    // --- feeding ---
    void QueuePointer(PointerEvent::Type type, Vector2 position, int pointerId = 0);
    void QueueKey(Key key, bool down);
    void QueueText(const std::string& utf8);
    void SetScreenSize(int width, int height);
    // One tap at a time; null removes it.
    void SetTap(InputTap* tap) { tap_ = tap; }

    // --- reading, valid for the current frame ---
    bool GetKey(Key k) const { return held_[Index(k)]; }
    bool GetKeyDown(Key k) const { return down_[Index(k)]; }
    bool GetKeyUp(Key k) const { return up_[Index(k)]; }
    bool GetMouseButton(int) const { return pointerHeld_; }
    bool GetMouseButtonDown(int) const { return pointerDown_; }
    bool GetMouseButtonUp(int) const { return pointerUp_; }
    Vector2 mousePosition() const { return pointerPosition_; }
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
    const std::string& inputString() const { return frameText_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    void FrameStart(World&) override;

    static Input* Current();

private:
    static int Index(Key k) { return static_cast<int>(k); }
    static constexpr int kKeys = static_cast<int>(Key::F12) + 1;
    std::vector<PointerEvent> queuedPointer_, frameEvents_;
    std::vector<std::pair<Key, bool>> queuedKeys_;
    InputTap* tap_ = nullptr;
    std::string queuedText_, frameText_;
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    Vector2 pointerPosition_;
    int screenWidth_ = 480, screenHeight_ = 800;
};

// Static-style screen size of the current world.
class Screen {
public:
    static int width();
    static int height();
};

}  // namespace qv

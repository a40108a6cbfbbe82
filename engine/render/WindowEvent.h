#pragma once
// Plain events from the window, in the order they happened. Positions are
// drawable pixels with the origin at the lower-left (y up), the same space as
// the UI batch and screen points.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace qv {

enum class Key : uint16_t {
    Unknown,
    Escape,  // also the phone's back key
    Enter,
    Space,
    Backspace,
    Tab,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

enum class WindowEventType : uint8_t {
    Quit,
    Resize,       // width/height: the new drawable size
    PointerDown,  // pointer: 0 the mouse, 1+ touch fingers; button for the mouse
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    TextInput,  // text: UTF-8
    FocusLost,
    FocusGained,
};

struct WindowEvent {
    WindowEventType type = WindowEventType::Quit;
    int pointer = 0;
    int button = 0;  // 0 left, 1 right, 2 middle
    Vector2 position;
    int width = 0, height = 0;
    Key key = Key::Unknown;
    bool repeat = false;
    std::string text;
};

}  // namespace qv

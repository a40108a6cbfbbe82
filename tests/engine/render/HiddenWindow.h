#pragma once
// A small never-shown window for GL tests. Null without a display or a GL context, with the
// reason in *why, so the caller can skip.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Window.h"

namespace qv::test {

inline std::unique_ptr<Window> OpenHiddenWindow(int width, int height, std::string* why) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        *why = "no display";
        return nullptr;
    }
    WindowConfig cfg;
    cfg.width = width;
    cfg.height = height;
    cfg.hidden = true;
    cfg.vsync = false;
    return Window::Create(cfg, why);
}

}  // namespace qv::test

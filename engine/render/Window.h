#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, high-DPI aware, or a
// stand-in with no window at all for headless runs, which keeps the same sizes,
// events (injected) and calls.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/WindowEvent.h"

namespace qv {

class GLWorkerContext;

struct WindowConfig {
    std::string title = "Quorvane";
    int width = 540;  // window size in screen units; portrait by default
    int height = 900;
    bool resizable = true;
    bool headless = false;
    bool hidden = false;  // a real window and context that is never shown (a bot racer)
    bool vsync = true;
    int targetFrameRate = -1;  // <= 0: no pacing beyond vertical sync
    // Multisampling of the window: kAutoSamples picks 4 on a GPU and none on a software
    // rasterizer, where 4x costs most of the frame; a count asks for exactly that (falling
    // back to none when the display has no such mode).
    static constexpr int kAutoSamples = -1;
    int msaaSamples = kAutoSamples;
};

// The sample count kAutoSamples picks for a driver's GL_RENDERER text.
int AutoSamplesFor(const std::string& renderer);

class Window {
public:
    // nullptr and error set when no window or GL 3.3 context can be made.
    static std::unique_ptr<Window> Create(const WindowConfig& config, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool headless() const { return headless_; }
    bool hasGLContext() const { return context_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels actually drawn; larger than the window size on high-DPI screens.
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }

    // Appends the events since the last call (injected ones first).
    void PollEvents(std::vector<WindowEvent>& out);
    // Queues an event as if it came from the system: tests and bots drive input this way.
    void PushEvent(const WindowEvent& event);

    void SetTitle(const std::string& title);
    void SetSize(int width, int height);
    void SetVSync(bool on);
    bool vsync() const { return vsync_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }
    void StartTextInput();
    void StopTextInput();
    // Whether the screen may blank while the game runs.
    void SetScreenSaverEnabled(bool enabled);

    // Shows the rendered frame, then waits out the rest of the frame when a target
    // frame rate is set. Headless runs never wait.
    void Present();
    // A context sharing this one's objects, for a worker thread; null without GL.
    std::unique_ptr<GLWorkerContext> CreateWorkerContext();

    // What the driver gave: its GL_RENDERER text and the samples per pixel of the window.
    const std::string& renderer() const { return renderer_; }
    int msaaSamples() const { return msaaSamples_; }

private:
    Window() = default;
    void UpdateSizes();
    bool headless_ = false;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    int width_ = 0, height_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
    bool vsync_ = true;
    int targetFrameRate_ = -1;
    std::vector<WindowEvent> injected_;
    std::string renderer_;
    int msaaSamples_ = 0;
    std::chrono::steady_clock::time_point nextFrame_{};
};

}  // namespace qv

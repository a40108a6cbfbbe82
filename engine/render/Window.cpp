/*
 * Opens a window through SDL2 with a current OpenGL or WebGL2 context, or keeps sizes and an event
 * queue alone in headless mode. Create does the setup and hands back an owned object or null; the
 * destructor undoes it in reverse. PollEvents puts queued events first, then translates SDL's own
 * into drawable pixels with y up, using the sizes UpdateSizes stores. Present swaps buffers and
 * paces frames against a running deadline. The window and context pointers double as flags for
 * what exists, so several calls do nothing when they are null.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include "engine/render/GLApi.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstring>
#include <thread>

#include "engine/render/GLWorkerContext.h"

namespace qv {

#ifndef __EMSCRIPTEN__
namespace {
// The GL driver is loaded by the context and unloaded at exit; keeping it
// loaded lets leak checkers name what it keeps until the process ends.
void PinDriverLibraries() {
    // Must run once a context exists, since the driver libraries are found by walking what the
    // process has already loaded. RTLD_NOLOAD makes dlopen load nothing new, RTLD_NODELETE keeps
    // the match mapped after its last close, and the returned handle is not needed for that.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* path = info->dlpi_name;
            if (path && (std::strstr(path, "/dri/") || std::strstr(path, "libLLVM") ||
                         std::strstr(path, "libgallium") || std::strstr(path, "libGLX_mesa")))
                dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero tells dl_iterate_phdr to go on to the next library; anything else would end the
            // walk at this one.
            return 0;
        },
        nullptr);
}
}  // namespace
#endif

namespace {
// The header holds the window as void*, so it needs no SDL include; the cast back is kept here.
SDL_Window* AsWindow(void* w) {
    return static_cast<SDL_Window*>(w);
}

// Scancodes name physical key positions, not characters, so bindings stay put across keyboard
// layouts; typed characters arrive separately as TextInput events.
Key MapScancode(SDL_Scancode s) {
    // Letters, digits 1 to 9 and F1 to F12 run consecutively in both enums, so an offset carries
    // over: SDL_SCANCODE_C is A + 2, which gives Key::C. Reordering those runs in Key would break
    // this.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // Zero needs its own case because SDL places it after 9, while Key places Alpha0 before
        // Alpha1.
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_PAGEUP:
            return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return Key::PageDown;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        default:
            return Key::Unknown;
    }
}

// Buttons other than right and middle, the left one included, report 0.
int MapButton(uint8_t b) {
    if (b == SDL_BUTTON_RIGHT) return 1;
    if (b == SDL_BUTTON_MIDDLE) return 2;
    return 0;
}

// Touch fingers get small stable pointer numbers from 1 while they are down.
int FingerPointer(SDL_FingerID id, bool release) {
    // A finger's slot index plus one is its pointer number, and -1 marks a free slot. The list is
    // static, so it is shared by every window in the process, and it grows only to the largest
    // number of fingers held at once.
    static std::vector<SDL_FingerID> fingers;
    auto it = std::find(fingers.begin(), fingers.end(), id);
    if (it == fingers.end()) {
        // A freed slot is reused before the list grows. With fingers 1 and 2 down, lifting 1
        // leaves 2 with its number, and the next touch becomes 1 again.
        it = std::find(fingers.begin(), fingers.end(), SDL_FingerID(-1));
        if (it == fingers.end()) {
            fingers.push_back(id);
            it = fingers.end() - 1;
        } else {
            *it = id;
        }
    }
    int pointer = static_cast<int>(it - fingers.begin()) + 1;
    // The number is worked out before the slot is freed, so the release event still carries the
    // pointer its press had.
    if (release) *it = SDL_FingerID(-1);
    return pointer;
}
}  // namespace

int AutoSamplesFor(const std::string& renderer) {
    // Mesa's llvmpipe and softpipe, its classic swrast, and SwiftShader rasterize on the CPU.
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
        if (renderer.find(software) != std::string::npos) return 0;
    // Any unrecognised name, an empty one included, counts as a GPU.
    return 4;
}

std::unique_ptr<Window> Window::Create(const WindowConfig& config, std::string* error) {
    std::unique_ptr<Window> w(new Window());
    w->vsync_ = config.vsync;
    w->targetFrameRate_ = config.targetFrameRate;
    // Sizes are at least 1 from the start, because PollEvents divides by them.
    const int width = std::max(1, config.width), height = std::max(1, config.height);
    // Headless returns before any SDL call, leaving both pointers null. Window and drawable sizes
    // are equal, so one unit is one pixel.
    if (config.headless) {
        w->headless_ = true;
        w->width_ = w->drawableWidth_ = width;
        w->height_ = w->drawableHeight_ = height;
        return w;
    }

    // Used for failures where SDL holds the reason; steps that fail outside SDL write their own
    // text. The caller may pass no error string.
    auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // Touches arrive as touches; no synthetic mouse events in either direction.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
#ifdef __EMSCRIPTEN__
    // In a page SDL keeps the canvas, its size and its events; the WebGL2 context is made
    // here on the game's worker, which holds the canvas (SDL's EGL would make it on the
    // browser's main thread). The page shows a frame each time the worker yields.
    SDL_Window* sw = SDL_CreateWindow(config.title.c_str(), 0, 0, width, height,
                                      SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!sw) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("cannot open the canvas");
    }
    w->window_ = sw;
    EmscriptenWebGLContextAttributes attr;
    emscripten_webgl_init_context_attributes(&attr);
    attr.majorVersion = 2;
    attr.minorVersion = 0;
    attr.depth = EM_TRUE;
    attr.stencil = EM_TRUE;
    // An opaque canvas keeps the page from showing through wherever the game leaves alpha below 1.
    attr.alpha = EM_FALSE;
    // Automatic: the browser's own multisampling, which it leaves out where it is slow.
    attr.antialias = config.msaaSamples != 0 ? EM_TRUE : EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &attr);
    if (ctx <= 0 || emscripten_webgl_make_context_current(ctx) != EMSCRIPTEN_RESULT_SUCCESS) {
        if (error) *error = "WebGL2 is not available";
        return nullptr;  // the destructor closes the window
    }
    // The WebGL handle is an integer, carried in the pointer field and cast back the same way in
    // the destructor.
    w->context_ = reinterpret_cast<void*>(static_cast<intptr_t>(ctx));
    EmscriptenWebGLContextAttributes got;
    emscripten_webgl_get_context_attributes(ctx, &got);
    // The browser reports whether it antialiases but not with how many samples, so yes is recorded
    // as 4.
    w->msaaSamples_ = got.antialias ? 4 : 0;
    w->UpdateSizes();
    return w;
#else

    // SDL reads these attributes when the window and context are created, so they have to be set
    // before the loop below.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                   (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;

    // Created hidden: with automatic multisampling the window may be made twice.
    const Uint32 hiddenFlags = (flags & ~SDL_WINDOW_SHOWN) | SDL_WINDOW_HIDDEN;
    const bool automatic = config.msaaSamples < 0;
    SDL_Window* sw = nullptr;
    SDL_GLContext ctx = nullptr;
    int chosen = automatic ? 4 : config.msaaSamples;
    // With automatic sampling on llvmpipe, the first pass makes a 4-sample window, reads the
    // renderer name and drops both window and context; the second makes them with 0 samples. The
    // renderer is known only once a context exists, hence the two passes. A GPU, or an explicit
    // count, ends after the first.
    for (int attempt = 0; attempt < 2 && !ctx; ++attempt) {
        // The wanted count is tried first, then none, in case the display has no such mode. The
        // list copies chosen before the loop changes it, and chosen ends as the count that was
        // really used.
        for (int samples : {chosen, 0}) {
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::max(0, samples));
            sw = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, width, height, hiddenFlags);
            chosen = samples;
            if (sw || samples == 0) break;
        }
        if (!sw) break;
        ctx = SDL_GL_CreateContext(sw);
        if (!ctx) break;
        const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        w->renderer_ = name ? name : "";
        if (!automatic || chosen == 0 || AutoSamplesFor(w->renderer_) == chosen) break;
        // A software rasterizer: the same window again without multisampling.
        chosen = AutoSamplesFor(w->renderer_);
        // The sample count is fixed when a window is created, so the window has to go along with
        // its context.
        SDL_GL_DeleteContext(ctx);
        SDL_DestroyWindow(sw);
        ctx = nullptr;
        sw = nullptr;
    }
    if (!sw) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("cannot open the window");
    }
    w->window_ = sw;
    w->msaaSamples_ = chosen;
    if (!ctx) {
        SDL_DestroyWindow(sw);
        // Cleared so that the destructor does not destroy the window and quit the video subsystem
        // a second time.
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("cannot create an OpenGL 3.3 core context");
    }
    // Shown only now, so a window discarded by the sampling retry never flashes on screen.
    if (!config.hidden) SDL_ShowWindow(sw);
    w->context_ = ctx;
    PinDriverLibraries();
    // Makes GLEW load entry points by asking for them directly; a core profile no longer has the
    // old extension string it would otherwise consult.
    glewExperimental = GL_TRUE;
    GLenum glew = glewInit();
    // GLEW built for GLX reports "no GLX display" under EGL, yet loads the entry points.
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
        if (error)
            *error = std::string("cannot load OpenGL: ") +
                     reinterpret_cast<const char*>(glewGetErrorString(glew));
        return nullptr;  // the destructor tears down context and window
    }
    // glewInit can leave a GL error behind on a core profile; draining the queue keeps later error
    // checks from blaming their own calls.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major < 3 || (major == 3 && minor < 3)) {
        if (error) *error = "OpenGL 3.3 is not available";
        return nullptr;
    }
    // The swap interval belongs to the current context, so it can be set only after one has been
    // made.
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    w->UpdateSizes();
    return w;
#endif
}

Window::~Window() {
#ifdef __EMSCRIPTEN__
    if (context_)
        emscripten_webgl_destroy_context(
            static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context_)));
#else
    // The context goes before the window it was made for. The subsystem is quit only when a window
    // is held, which balances the one successful init in Create.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
#endif
    if (window_) {
        SDL_DestroyWindow(AsWindow(window_));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

std::unique_ptr<GLWorkerContext> Window::CreateWorkerContext() {
#ifdef __EMSCRIPTEN__
    return nullptr;  // WebGL contexts share nothing
#else
    return context_ ? GLWorkerContext::Create(window_, context_) : nullptr;
#endif
}

void Window::UpdateSizes() {
    if (headless_) return;
    SDL_GetWindowSize(AsWindow(window_), &width_, &height_);
#ifdef __EMSCRIPTEN__
    emscripten_get_canvas_element_size("#canvas", &drawableWidth_, &drawableHeight_);
#else
    SDL_GL_GetDrawableSize(AsWindow(window_), &drawableWidth_, &drawableHeight_);
#endif
    // A size reported as zero becomes 1, so the ratios in PollEvents and in callers' aspect
    // calculations have a non-zero divisor.
    width_ = std::max(1, width_);
    height_ = std::max(1, height_);
    drawableWidth_ = std::max(1, drawableWidth_);
    drawableHeight_ = std::max(1, drawableHeight_);
}

void Window::PushEvent(const WindowEvent& event) {
    injected_.push_back(event);
}

void Window::PollEvents(std::vector<WindowEvent>& out) {
    // Events are appended, so whatever the caller already has in the vector stays. The queue is
    // emptied at once and each injected event is delivered a single time.
    out.insert(out.end(), injected_.begin(), injected_.end());
    injected_.clear();
    if (headless_) return;

    // Mouse positions come in window units from the top left, while events use drawable pixels
    // from the bottom left. In a 900-unit window with 1800 pixels the scale is 2, so y = 100
    // becomes 1800 - 200 = 1600.
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(width_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(height_);
    auto mousePos = [&](int x, int y) {
        return Vector2(static_cast<float>(x) * sx,
                       static_cast<float>(drawableHeight_) - static_cast<float>(y) * sy);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                ev.type = WindowEventType::Quit;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Sizes are refreshed before the event is filled in, so it carries the new
                    // drawable size and the getters agree with it.
                    UpdateSizes();
                    ev.type = WindowEventType::Resize;
                    ev.width = drawableWidth_;
                    ev.height = drawableHeight_;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    ev.type = WindowEventType::FocusLost;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    ev.type = WindowEventType::FocusGained;
                } else {
                    // Inside the switch, continue goes to the next SDL event and skips the push at
                    // the bottom, so ignored events leave nothing in the output.
                    continue;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Drops mouse events that SDL made out of touches; the finger cases report those,
                // and passing both would double each tap.
                if (e.button.which == SDL_TOUCH_MOUSEID) continue;
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::PointerDown
                                                        : WindowEventType::PointerUp;
                ev.button = MapButton(e.button.button);
                ev.position = mousePos(e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                ev.type = WindowEventType::PointerMove;
                // Motion carries a mask of held buttons, not one button: right wins over middle,
                // and 0 covers the left button as well as none held.
                ev.button = (e.motion.state & SDL_BUTTON_RMASK)   ? 1
                            : (e.motion.state & SDL_BUTTON_MMASK) ? 2
                                                                  : 0;
                ev.position = mousePos(e.motion.x, e.motion.y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                ev.type = e.type == SDL_FINGERDOWN ? WindowEventType::PointerDown
                          : e.type == SDL_FINGERUP ? WindowEventType::PointerUp
                                                   : WindowEventType::PointerMove;
                ev.pointer = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERUP);
                // Finger coordinates are fractions of the window with y down, so they scale
                // straight to drawable pixels: y = 0.25 on 1800 pixels gives 1350.
                ev.position = {e.tfinger.x * static_cast<float>(drawableWidth_),
                               (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight_)};
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                ev.type = e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
                ev.key = MapScancode(e.key.keysym.scancode);
                ev.repeat = e.key.repeat != 0;
                break;
            case SDL_TEXTINPUT:
                ev.type = WindowEventType::TextInput;
                ev.text = e.text.text;
                break;
            default:
                continue;
        }
        out.push_back(std::move(ev));
    }
}

void Window::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(AsWindow(window_), title.c_str());
}

void Window::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (headless_) {
        width_ = drawableWidth_ = width;
        height_ = drawableHeight_ = height;
        // With no system to announce the change, the Resize event is queued here and comes out of
        // the next PollEvents, as it would for a real window.
        WindowEvent ev;
        ev.type = WindowEventType::Resize;
        ev.width = width;
        ev.height = height;
        injected_.push_back(ev);
        return;
    }
    SDL_SetWindowSize(AsWindow(window_), width, height);
    // Refreshed at once so the getters are current before the next poll.
    UpdateSizes();
}

void Window::SetVSync(bool on) {
    // Remembered even without a context, so vsync() returns the last request.
    vsync_ = on;
#ifndef __EMSCRIPTEN__  // a page draws at the browser's refresh
    if (context_) SDL_GL_SetSwapInterval(on ? 1 : 0);
#endif
}

void Window::StartTextInput() {
    if (window_) SDL_StartTextInput();
}

void Window::StopTextInput() {
    if (window_) SDL_StopTextInput();
}

void Window::SetScreenSaverEnabled(bool enabled) {
    if (!window_) return;
    if (enabled)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void Window::Present() {
    if (headless_) return;
#ifdef __EMSCRIPTEN__
    return;  // the browser shows the frame when the game's worker yields
#else
    SDL_GL_SwapWindow(AsWindow(window_));
    if (targetFrameRate_ <= 0) return;
    using Clock = std::chrono::steady_clock;
    // Recomputed on each call, so a changed target rate takes effect at the next Present; 50
    // frames per second gives 20 ms.
    const auto frame = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / targetFrameRate_));
    // With 20 ms frames and a deadline of 100 ms, arriving at 130 skips the sleep and moves the
    // deadline to 120, so the lost time is made up. Arriving at 145 is more than two frames late,
    // so the deadline becomes 165. A zero deadline means no frame has been paced yet.
    const auto now = Clock::now();
    // After a long stall start the schedule afresh instead of racing to catch up.
    if (nextFrame_.time_since_epoch().count() == 0 || now - nextFrame_ > frame * 2) {
        nextFrame_ = now + frame;
        return;
    }
    std::this_thread::sleep_until(nextFrame_);
    // Stepping from the old deadline rather than from the current time keeps sleep overshoot from
    // adding up and lowering the average rate.
    nextFrame_ += frame;
#endif
}

}  // namespace qv

#pragma once
// Everything a running game needs around its world: the window, the renderer,
// preference storage, the device, and the world with all engine systems. The
// game's executable, the bot and end-to-end tests all start from here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qv {

class World;
class Window;
class Renderer;
class FontLibrary;
class Preferences;
struct WindowEvent;

struct EngineConfig {
    bool headless = true;
    bool hidden = false;  // a window never shown, without sound (renders all the same)
    std::string dataDir;  // must be set
    int width = 540, height = 900;
    std::string language;  // the device language override, e.g. "Russian"
    std::optional<uint64_t> seed;
    bool offline = false;  // no HTTP and no room link (replay verification)
    int msaaSamples = -1;  // the window's multisampling; -1 lets the driver's speed decide
};

class EngineHost {
public:
    EngineHost();
    ~EngineHost();
    EngineHost(const EngineHost&) = delete;

    // False with a one-line reason when the data directory, window or fonts fail.
    bool Init(const EngineConfig& config, std::string& error);
    // One frame: window events into input, the world step, present. False once quit. A frame
    // not drawn is stepped all the same (a window catching up with the clock, or fast play).
    bool Frame(float dt, const std::string& screenshotPath = {}, bool draw = true);
    // Sees every window event first; returning true keeps it from the world's input.
    void SetEventFilter(std::function<bool(const WindowEvent&)> filter) {
        eventFilter_ = std::move(filter);
    }
    // Saves preferences and stops background work; also run by the destructor.
    void Shutdown();

    World& world() { return *world_; }
    Window* window() { return window_.get(); }
    FontLibrary& fonts() { return *fonts_; }
    Preferences& preferences() { return *prefs_; }
    bool headless() const { return config_.headless; }
    // Writes the last rendered frame; false headless or when the file cannot be written.
    bool SaveScreenshot(const std::string& path);

private:
    EngineConfig config_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<World> world_;
    Renderer* renderer_ = nullptr;  // owned by the world's render system
    bool shutDown_ = false;
    std::function<bool(const WindowEvent&)> eventFilter_;
};

}  // namespace qv

/*
 * Brings the engine up, drives it one frame at a time and takes it down. Init() builds in order of
 * need, from the data directory through window, fonts and renderer to the world and its systems,
 * and stops with false at a step that fails. Frame() turns window events into input, steps the
 * world, then captures and presents the picture. Shutdown() releases things while what they depend
 * on still exists; it acts once, and the destructor calls it too.
 */
#include "engine/platform/EngineHost.h"

#include <cstdio>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/net/NetworkSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/HttpSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ScreenRecorder.h"
#include "engine/platform/SocialNetwork.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GLDevice.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/TextBridge.h"
#include "engine/ui/UISystem.h"

namespace qv {

EngineHost::EngineHost() = default;

EngineHost::~EngineHost() {
    Shutdown();
}

bool EngineHost::Init(const EngineConfig& config, std::string& error) {
    config_ = config;
    // Comes first because the preferences and the device identifier are files in this directory.
    if (!Application::EnsureDataDir(config.dataDir, error)) return false;
    Application::setDataDir(config.dataDir);
    prefs_ = std::make_unique<Preferences>();
    prefs_->Open(config.dataDir + "/prefs.txt");  // a damaged file is moved aside and reported
    // A plain pointer to what prefs_ owns; Shutdown() clears it again.
    PlayerPrefs::SetCurrent(prefs_.get());
    // Device::Init() may leave text in `error` and still return true, for a session-only
    // identifier. Judge success by the return value, not by the text.
    if (!Device::Init(config.dataDir, error)) return false;
    if (!config.language.empty()) Device::SetLanguageOverride(config.language);

    WindowConfig wc;
    wc.width = config.width;
    wc.height = config.height;
    wc.headless = config.headless;
    wc.hidden = config.hidden;
    wc.msaaSamples = config.msaaSamples;
    window_ = Window::Create(wc, &error);
    if (!window_) return false;

    fonts_ = std::make_unique<FontLibrary>();
    if (!fonts_->ok()) {
        error = "no usable font: " + fonts_->error();
        return false;
    }

    std::unique_ptr<RenderDevice> device;
    if (config.headless)
        device = std::make_unique<NullDevice>();
    else
        device = std::make_unique<GLDevice>();
    auto renderer = std::make_unique<Renderer>(std::move(device));
    // Ownership moves to the RenderSystem below, so this plain pointer is valid only while world_
    // lives.
    renderer_ = renderer.get();

    world_ = std::make_unique<World>();
    World& w = *world_;
    if (config.seed) {
        w.rng().Seed(*config.seed);
        // The second generator gets a different seed from the same number, so both repeat from run
        // to run without producing the same sequence.
        w.looksRng().Seed(*config.seed ^ 0x2545F4914F6CDD1Dull);
    }
    // Offline, these two systems do not exist, so GetSystem() lookups for them need a null check,
    // as in Shutdown().
    if (!config.offline) {
        w.AddSystem<HttpSystem>();
        w.AddSystem<net::NetworkSystem>();  // connects only when a race asks it to
    }
    w.AddSystem<SocialNetwork>(config.dataDir);  // after HTTP: answers arrive the same frame
    Input& input = w.AddSystem<Input>();
    // A hidden window is silent too, although it still renders through the GL device.
    w.AddSystem<AudioSystem>(config.headless || config.hidden ? AudioOutput::Virtual
                                                              : AudioOutput::Device);
    w.AddSystem<PhysicsWorld>();
    UISystem& ui = w.AddSystem<UISystem>();
    ui.buildDrawList = !config.headless;
    RenderSystem& rs = w.AddSystem<RenderSystem>(std::move(renderer));
    // The drawable size is in pixels and can exceed the window size: at a scale of 2, a window
    // 1280 wide has 2560. A headless run has just the configured numbers.
    int dw = config.headless ? config.width : window_->drawableWidth();
    int dh = config.headless ? config.height : window_->drawableHeight();
    input.SetScreenSize(dw, dh);
    rs.SetScreenSize(dw, dh);
    InstallTextEngine(*fonts_, &ui);
    ScreenRecorder& recorder = ScreenRecorder::Instance();
    // Needs Device::Init() to have run, because the identifier is empty until then.
    recorder.settings().deviceId = Device::UniqueIdentifier();
    recorder.Attach(!config.headless && window_->hasGLContext(), config.dataDir, window_.get());
    return true;
}

bool EngineHost::Frame(float dt, const std::string& screenshotPath, bool draw) {
    // Without a world, before Init() has built one or after Shutdown(), the answer is the same
    // false that ends the loop.
    if (!world_) return false;
    World& w = *world_;
    Input* input = w.GetSystem<Input>();
    // Remembered instead of returned at once, so the frame with the close request is still
    // completed.
    bool quit = false;
    std::vector<WindowEvent> events;
    window_->PollEvents(events);
    for (const WindowEvent& e : events) {
        // The filter sees events first and swallows one by returning true. Quit is kept from it,
        // so the window can always be closed.
        if (eventFilter_ && e.type != WindowEventType::Quit && eventFilter_(e)) continue;
        switch (e.type) {
            case WindowEventType::Quit:
                quit = true;
                break;
            case WindowEventType::Resize:
                input->SetScreenSize(e.width, e.height);
                // Input and rendering must agree on the size, or touches would land beside what is
                // drawn.
                if (auto* rs = w.GetSystem<RenderSystem>()) rs->SetScreenSize(e.width, e.height);
                break;
            case WindowEventType::PointerDown:
                // Only button 0 presses and releases; moves pass whatever the button.
                if (e.button == 0) input->QueuePointer(PointerEvent::Down, e.position, e.pointer);
                break;
            case WindowEventType::PointerMove:
                input->QueuePointer(PointerEvent::Move, e.position, e.pointer);
                break;
            case WindowEventType::PointerUp:
                if (e.button == 0) input->QueuePointer(PointerEvent::Up, e.position, e.pointer);
                break;
            case WindowEventType::KeyDown:
                // Auto-repeat is dropped, so a held key queues one press until its release.
                if (!e.repeat) input->QueueKey(e.key, true);
                break;
            case WindowEventType::KeyUp:
                input->QueueKey(e.key, false);
                break;
            case WindowEventType::TextInput:
                input->QueueText(e.text);
                break;
            default:
                break;
        }
    }
    ScreenRecorder& recorder = ScreenRecorder::Instance();
    recorder.Update();
    RenderSystem* rs = w.GetSystem<RenderSystem>();
    UISystem* ui = w.GetSystem<UISystem>();
    // Both flags are set before Step(), so this frame's step already works with them.
    if (rs) rs->drawing = draw;
    if (ui) ui->buildDrawList = draw && !config_.headless;
    w.Step(dt);
    // An undrawn frame ends here: a screenshot path given with it is ignored and the window keeps
    // its last picture.
    if (!draw) return !quit && !Application::QuitRequested();
    // Capture and screenshot come before Present(), because the back buffer's content is undefined
    // after a swap.
    if (!config_.headless && rs) recorder.CaptureFrame(rs->width(), rs->height());
    if (!screenshotPath.empty()) SaveScreenshot(screenshotPath);
    window_->Present();
    // A close event counts for this frame's result only, while Application::Quit() holds until
    // ResetQuit().
    return !quit && !Application::QuitRequested();
}

bool EngineHost::SaveScreenshot(const std::string& path) {
    if (!renderer_ || config_.headless) return false;
    return renderer_->SaveScreenshot(path);
}

void EngineHost::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    ScreenRecorder::Instance().Detach();  // the last file is finished, the GL context still here
    // The client is stopped while the world is still whole. There is none when offline or when
    // Init() ended early.
    if (auto* http = world_ ? world_->GetSystem<HttpSystem>() : nullptr) http->client().Shutdown();
    world_.reset();  // components may save on destroy
    // After the world, to include what components stored on destruction, and before the current
    // preferences are cleared.
    PlayerPrefs::Save();
    PlayerPrefs::SetCurrent(nullptr);
    // The renderer went with the world, so the pointer must not outlive it; SaveScreenshot() tests
    // it for null.
    renderer_ = nullptr;
    Text::Layouter() = nullptr;  // the hooks point into the font library
    Text::Measurer() = nullptr;
    fonts_.reset();
    // Last, because the GL context has to outlive the renderer destroyed with the world.
    window_.reset();
}

}  // namespace qv

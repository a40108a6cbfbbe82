#pragma once
// The game's real main scene in an engine host (headless unless a test asks for
// a window), on a fresh data directory, driven through the player's own input
// path: pointer events and keys queued on Input, then frames.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/scenes/GameScenes.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/EngineHost.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/hero/BarrierInformation.h"
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"
#include "game/ui/MessageSaveMe.h"
#include "game/ui/PageMainGame.h"

namespace qv {

class RunFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        char pattern[] = "/tmp/qv-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        Application::SetURLOpener([this](const std::string& url) {
            openedUrls_.push_back(url);
            return true;
        });
        RegisterGameScenes();
    }

    void TearDown() override {
        host_.reset();
        Application::SetURLOpener(nullptr);
        Application::ResetQuit();
        Modules::InitDefaults();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A launch of the game straight into the main scene, as a new process would
    // (the hub starts from its initial values and reads the saved data).
    void Launch(bool window = false, double settle = 1.3) {
        host_.reset();
        Modules::InitDefaults();
        EngineConfig config;
        config.headless = !window;
        config.dataDir = dir_;
        config.width = windowWidth_;
        config.height = windowHeight_;
        config.language = language_;
        config.seed = 7;
        host_ = std::make_unique<EngineHost>();
        std::string error;
        ASSERT_TRUE(host_->Init(config, error)) << error;
        ASSERT_EQ(StartGame(world(), &host_->fonts(), kMainGameScene), "");
        // Past the opening fade, unless a test wants to act while it still shows.
        RunFor(settle);
        ASSERT_NE(Page(), nullptr);
    }

    World& world() { return host_->world(); }
    Input& input() { return *world().GetSystem<Input>(); }
    PageMainGame* Page() { return PageMainGame::Find(); }
    HeroController* Hero() { return Page() ? Page()->Hero() : nullptr; }
    double Now() { return world().time().unscaledTime; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) host_->Frame(kFrame);
    }
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    bool RunUntil(const std::function<bool()>& done, double limit = 20) {
        for (double end = Now() + limit; Now() < end;) {
            Frames(1);
            if (done()) return true;
        }
        return false;
    }

    // --- the player's input, in screen pixels (origin bottom-left) ---
    void Down(Vector2 p) { input().QueuePointer(PointerEvent::Down, p); }
    void Move(Vector2 p) { input().QueuePointer(PointerEvent::Move, p); }
    void Up(Vector2 p) { input().QueuePointer(PointerEvent::Up, p); }
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
        Frames(1);
    }
    // A press that moves by delta over two frames and lifts.
    void SwipeBy(Vector2 delta, Vector2 from = {240, 300}) {
        Down(from);
        Frames(1);
        Move({from.x + delta.x * 0.5f, from.y + delta.y * 0.5f});
        Frames(1);
        Move({from.x + delta.x, from.y + delta.y});
        Frames(1);
        Up({from.x + delta.x, from.y + delta.y});
        Frames(1);
    }
    void Key(qv::Key k) {
        input().QueueKey(k, true);
        Frames(1);
        input().QueueKey(k, false);
        Frames(1);
    }
    // Taps the middle of an object's rectangle, as a finger would.
    void TapObject(GameObject* obj) {
        ASSERT_NE(obj, nullptr);
        ASSERT_TRUE(obj->activeInHierarchy()) << obj->name();
        const Rect r = obj->GetComponent<RectTransform>()->ScreenRect();
        Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    GameObject* Child(GameObject* parent, const char* name) {
        return Modules::GetChildObject(parent, name);
    }

    // Tap to play and wait until the run has been handed over.
    void StartRun() {
        ASSERT_EQ(Modules::statusGame, StatusGame::menu);
        Tap({240, 300});
        ASSERT_TRUE(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 15));
        Frames(2);
    }

    // A fatal crash into the back of a train: after the death clip the hero
    // opens the save-me offer.
    void Crash() {
        ASSERT_NE(Hero(), nullptr);
        Hero()->ColliderWithBarrier(TypeFalling::back);
        EXPECT_EQ(Modules::statusGame, StatusGame::over);
        ASSERT_TRUE(RunUntil([this] { return SaveMe() && SaveMe()->mesShow; }, 5));
    }
    MessageSaveMe* SaveMe() {
        GameObject* box = Modules::mesSaveMeBox;
        return box ? box->GetComponent<MessageSaveMe>() : nullptr;
    }
    static bool Shown(const Ref<GameObject>& obj) { return obj && obj->activeInHierarchy(); }

    std::string dir_;
    int windowWidth_ = 480, windowHeight_ = 800;  // the next Launch's window
    std::string language_ = "English";            // the next Launch's device language
    std::unique_ptr<EngineHost> host_;
    std::vector<std::string> openedUrls_;
};

}  // namespace qv

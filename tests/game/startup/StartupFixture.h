#pragma once
// A headless world with the systems the start-up scenes use, on a fresh data
// directory and hub, with the game's scenes registered and the launch content
// (sounds, fonts) in place. Tests add the terrain pool they need.
#include <memory>
#include <string>
#include <vector>

#include "content/audio/SoundBank.h"
#include "content/scenes/GameContent.h"
#include "content/scenes/GameScenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Input.h"
#include "engine/ui/UISystem.h"
#include "game/state/StatePrefsFixture.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainInformation.h"

namespace qv {

class StartupFixture : public StatePrefsFixture {
protected:
    static void SetUpTestSuite() {
        sounds_ = std::make_unique<SoundBank>(BuildSoundBank());
        fonts_ = std::make_unique<FontLibrary>();
    }
    static void TearDownTestSuite() {
        sounds_.reset();
        fonts_.reset();
    }

    void SetUp() override {
        StatePrefsFixture::SetUp();
        RegisterGameScenes();
        ResetGameContent();
        NewWorld();
        GameContent& content = CurrentGameContent();
        content.sounds = *sounds_;
        content.fonts = fonts_.get();
    }

    void TearDown() override {
        world_.reset();
        ResetGameContent();
        Modules::InitDefaults();
        StatePrefsFixture::TearDown();
    }

    void NewWorld() {
        world_.reset();
        world_ = std::make_unique<World>();
        world_->AddSystem<Input>();
        world_->AddSystem<AudioSystem>(AudioOutput::Virtual);
        world_->AddSystem<UISystem>();
    }

    World& world() { return *world_; }
    double now() const { return world_->time().time; }

    void Step() { world_->Step(kFrame); }
    void RunFor(double seconds) {
        const double end = now() + seconds;
        while (now() + 1e-9 < end) Step();
    }
    // Steps until done() holds (checked after each frame); false when it never does.
    template <class Done>
    bool RunUntil(Done done, double limit = 30) {
        const double end = now() + limit;
        while (now() < end) {
            Step();
            if (done()) return true;
        }
        return false;
    }

    // A persistent pool of `segments` instances of one trivial segment template,
    // given to the loading scene as the launch would give it.
    CreatePoolTerrains* UseFixturePool(int segments) {
        World& w = world();
        GameObject* segment = w.CreateTemplate("Segment");
        w.DontDestroyOnLoad(segment);
        segment->AddComponent<TerrainInformation>()->codeTerrain = "T00";
        GameObject* pool = w.CreateObject("PoolTerrains");
        auto* builder = pool->AddComponent<CreatePoolTerrains>();
        builder->listTypeTerrain.emplace_back(segment);
        builder->listSceneTerrain.emplace_back(std::vector<std::string>(segments, "T00"));
        CurrentGameContent().poolTerrains = pool;
        return builder;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    static inline std::unique_ptr<SoundBank> sounds_;
    static inline std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<World> world_;
};

}  // namespace qv

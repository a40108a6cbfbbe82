/*
 * Builds a small streaming setup inside a test, without any content tables. The order of calls
 * matters: Template collects segments, BuildPool copies that list and steps the world until the
 * instances exist, and MakeController then adds the controller. Entry needs the pool and the Row
 * helpers need the track, and both pointers are null until those calls. Hub state is static, so
 * SetUp resets it for each test.
 */
#pragma once
// A world with a terrain pool built from plain segment templates (code and
// length only), a track controller on the main camera, and a clean hub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/Modules.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

namespace qv {

struct SegmentSpec {
    std::string code;
    float length = 10;
    std::vector<std::string> variants = {};
    // Chance in percent that a code from variants stands in for this segment; 0 never swaps it.
    int percentRan = 0;
    bool supportMenu = true;
};

class TrackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::InitDefaults();
        Modules::gameGuide = "NO";
        // A fixed seed makes the random draws the same in each run.
        world.rng().Seed(7);
    }

    void Template(const SegmentSpec& s) {
        GameObject* t = world.CreateTemplate("Segment " + s.code);
        auto* info = t->AddComponent<TerrainInformation>();
        info->codeTerrain = s.code;
        info->lengthTerrain = s.length;
        info->listTerrainRan = s.variants;
        info->percentRan = s.percentRan;
        info->supportMenu = s.supportMenu;
        templates.emplace_back(t);
    }

    // Builds the pool through its fixed steps, one instance per step.
    CreatePoolTerrains* BuildPool(const std::vector<std::vector<std::string>>& scenes) {
        GameObject* obj = world.CreateObject("PoolTerrains");
        pool = obj->AddComponent<CreatePoolTerrains>();
        pool->listTypeTerrain = templates;
        for (const auto& codes : scenes) pool->listSceneTerrain.emplace_back(codes);
        Modules::poolTerrains = obj;
        pool->CallStart();
        // The guard ends the loop after 10000 steps if the build never completes.
        for (int guard = 0; pool->runTime < pool->totalObject && guard < 10000; ++guard)
            world.Step(world.time().fixedDeltaTime);
        return pool;
    }

    TerrainController* MakeController(std::vector<int> normal = {0, 1},
                                      std::vector<int> bonus = {}) {
        GameObject* cam = world.CreateObject("MainCamera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        track = cam->AddComponent<TerrainController>();
        track->listIndexScenesNormal = std::move(normal);
        track->listIndexScenesBonus = std::move(bonus);
        // With a factor of 1, speedGame 1 means one unit per second.
        track->numEditSpeed = 1.0f;
        return track;
    }

    TerrainInformation* Entry(int scene, int position) const {
        // The result is null for a code without a template.
        return (*pool->Scene(scene))[static_cast<size_t>(position)];
    }
    std::vector<std::string> RowCodes() const {
        std::vector<std::string> out;
        for (const auto& seg : track->listShowTerrain) out.push_back(seg ? seg->codeTerrain : "?");
        return out;
    }
    std::vector<float> RowZ() const {
        std::vector<float> out;
        for (const auto& seg : track->listShowTerrain)
            out.push_back(seg ? seg->transform().position().z : 0.0f);
        return out;
    }
    // The default step of 0.25 is exact in binary, so 100 frames add up to exactly 25 seconds.
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }

    World world;
    std::vector<Ref<GameObject>> templates;
    CreatePoolTerrains* pool = nullptr;
    TerrainController* track = nullptr;
};

}  // namespace qv

#pragma once
// A headless street for the hero: physics with the heroes' gravity, a ground
// slab on the terrain layer, character "001" standing on it in lane 0 and the
// game in play. Landings are the hero's own contact handling.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/characters/CharacterLook.h"
#include "content/characters/Characters.h"
#include "content/characters/HeroTuning.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"

namespace qv::test {

class HeroTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    HeroTest() : physics(world.AddSystem<PhysicsWorld>()) {
        Modules::InitDefaults();
        Modules::gameGuide = "NO";
        physics.gravity = kHeroGravity;
        ground = Slab("Ground", {0, -0.5f, 0}, {30, 1, 400});
        heroTemplate = BuildCharacter(world, CharacterLooks()[0]);
        GameObject* copy = Instantiate(heroTemplate, Vector3::zero(), Quaternion::identity());
        hero = copy->GetComponent<HeroController>();
        body = copy->GetComponent<Rigidbody>();
        Modules::mainCharacter = copy;
        Frames(10);
        Modules::statusGame = StatusGame::play;
        hero->ReStart();
        Frames(10);
    }
    ~HeroTest() override { Modules::InitDefaults(); }

    GameObject* Slab(const std::string& name, Vector3 centre, Vector3 size,
                     const std::string& layer = "Kesh-Terrain") {
        GameObject* go = world.CreateObject(name);
        go->SetLayer(Layers::NameToLayer(layer));
        go->transform().SetPosition(centre);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Frames until done holds (at most limit); the seconds it took, or -1.
    float Until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return static_cast<float>(i) * kFrame;
            world.Step(kFrame);
        }
        return done() ? static_cast<float>(limit) * kFrame : -1.0f;
    }
    // Frames until the hero, falling now or soon, has landed; the seconds it took, or -1.
    float UntilLanded(int limit = 600) {
        const float falling = Until([&] { return hero->checkFalling; }, limit);
        if (falling < 0) return -1;
        const float landed = Until([&] { return !hero->checkFalling; }, limit);
        return landed < 0 ? -1 : falling + landed;
    }
    Vector3 Position() const { return hero->transform().position(); }
    Transform& HitVolume() const { return hero->myCollider->transform(); }

    World world;
    PhysicsWorld& physics;
    GameObject* ground = nullptr;
    GameObject* heroTemplate = nullptr;
    HeroController* hero = nullptr;
    Rigidbody* body = nullptr;
};

}  // namespace qv::test

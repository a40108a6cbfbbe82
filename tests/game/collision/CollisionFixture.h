#pragma once
// A running hero (the real character template) on a long stretch of ground in a
// headless world with physics and a sound pool, obstacles built the way the
// track builds them, and contacts either from real physics or made by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/characters/CharacterLook.h"
#include "content/characters/Characters.h"
#include "content/characters/HeroTuning.h"
#include "content/guard/Guard.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/hero/BarrierController.h"
#include "game/hero/BarrierInformation.h"
#include "game/hero/EnemyController.h"
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"
#include "game/ui/MessageSaveMe.h"
#include "game/ui/PageMainGame.h"

namespace qv::test {

// Moves its object towards the hero along Z like the track, while the game runs.
class TrackMover : public Component {
    QV_COMPONENT(TrackMover)
public:
    float speed = 20;
    void LateUpdate() override {
        if (Modules::statusGame != StatusGame::play) return;
        transform().Translate({0, 0, -speed * Modules::speedAddMoreUse * Time::deltaTime()});
    }
};

class CollisionTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Modules::InitDefaults();
        Modules::gameGuide = "NO";
        Modules::statusGame = StatusGame::play;
        Modules::speedGame = 0.78f;
        Modules::distanceEnemy = 2;
        world.AddSystem<AudioSystem>();
        world.AddSystem<PhysicsWorld>();
        Physics::setGravity(kHeroGravity);
        for (int i = 0; i < 4; ++i) {
            auto* source =
                world.CreateObject("Fx" + std::to_string(i))->AddComponent<AudioSource>();
            Modules::audioSource.push_back(source);
        }
        // Tenth-second sounds, so one is still playing right after it starts.
        const std::pair<AudioClipPtr*, const char*> sounds[] = {
            {&Modules::audioCollider, "stumble"},  {&Modules::audioColliderDie, "crash"},
            {&Modules::audioPoNear, "near"},       {&Modules::audioPoFar, "far"},
            {&Modules::audioBrokenGlass, "glass"}, {&Modules::audioParColSkis, "board"}};
        for (const auto& [clip, name] : sounds)
            *clip = MakeAudioClip(name, std::vector<float>(4410, 0.0f));

        GameObject* ground = world.CreateObject("Ground");
        ground->SetLayer(Layers::NameToLayer("Kesh-Terrain"));
        auto* floor = ground->AddComponent<BoxCollider>();
        floor->center = {0, -0.5f, 0};
        floor->size = {18, 1, 400};

        heroObject = world.Instantiate(BuildCharacter(world, CharacterLooks()[0]), Vector3::zero(),
                                       Quaternion::identity());
        heroObject->SetActive(true);
        hero = heroObject->GetComponent<HeroController>();
        Modules::mainCharacter = heroObject;
        hero->ReStart();
    }
    void TearDown() override { Modules::InitDefaults(); }

    // An obstacle as the track builds one: the object stands on the ground at
    // `at`, its box of `size` above it, with BarrierInformation unless scenery.
    GameObject* Obstacle(const std::string& name, Vector3 at, Vector3 size, bool withInfo = true) {
        GameObject* o = world.CreateObject(name);
        o->SetLayer(Layers::NameToLayer("Kesh-Barrier"));
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->center = {0, size.y * 0.5f, 0};
        box->size = size;
        if (withInfo) {
            o->AddComponent<BarrierInformation>();
            auto* barrier = o->AddComponent<BarrierController>();
            barrier->lengthBarrier = size.z;
            barrier->startNow = true;
        }
        return o;
    }
    BarrierInformation* Info(GameObject* o) const { return o->GetComponent<BarrierInformation>(); }

    // A contact as the physics reports it: the last point is where the hero was touched.
    void Touch(GameObject* obstacle, Vector3 point) {
        Collision c;
        c.collider = obstacle->GetComponent<Collider>();
        c.gameObject = obstacle;
        c.contacts.push_back({point, Vector3::zero(), HitVolume(), c.collider});
        hero->OnCollisionEnter(c);
    }
    void Leave(GameObject* obstacle) {
        Collision c;
        c.collider = obstacle->GetComponent<Collider>();
        c.gameObject = obstacle;
        hero->OnCollisionExit(c);
    }
    // A train in the left lane, touched on the hero's left side (and left a
    // little apart, so that the physics does not touch it again).
    void StumbleLeft(float heroX = -2.45f) {
        GameObject* train =
            Obstacle("Train" + std::to_string(++made_), {-5.2f, 0, 0}, {4.2f, 5.6f, 40});
        heroObject->transform().SetPosition({heroX, 0, 0});
        Touch(train, {heroX - 0.45f, 1, 0});
    }
    Collider* HitVolume() const { return hero->myCollider->GetComponent<Collider>(); }

    void Place(float x, float y = 0) { heroObject->transform().SetPosition({x, y, 0}); }
    void Falling() {
        hero->checkFalling = true;
        hero->statusHero = StatusHero::fall;
    }

    void Frames(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world.Step(kFrame);
    }
    template <class Done>
    bool FramesUntil(Done done, float limit = 5) {
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            if (done()) return true;
            world.Step(kFrame);
        }
        return done();
    }

    // The save-me dialog, closed, as the main page holds it.
    GameObject* SaveMeBox() {
        GameObject* box = world.CreateObject("MessageSaveMe");
        auto* dialog = box->AddComponent<MessageSaveMe>();
        dialog->timeCooldown = 1000;  // the offer outlasts every test
        box->SetActive(false);
        Modules::mesSaveMeBox = box;
        return box;
    }
    // The guard, created the way the main page creates it and restarted for the run.
    EnemyController* Guard() {
        GameObject* guard =
            world.Instantiate(BuildGuard(world), {-2.5f, 0, -6}, Quaternion::identity());
        guard->SetActive(true);
        // The page is found without running it: it stays switched off.
        GameObject* pageObject = world.CreateObject("MainCamera");
        pageObject->SetActive(false);
        auto* page = pageObject->AddComponent<PageMainGame>();
        page->createEnemyLeft = guard;
        auto* enemy = guard->GetComponent<EnemyController>();
        enemy->ReStart(false);
        return enemy;
    }
    bool Sounded(const AudioClipPtr& clip) const {
        for (const Ref<AudioSource>& s : Modules::audioSource)
            if (s && s->clip() == clip && s->isPlaying()) return true;
        return false;
    }

    World world;
    GameObject* heroObject = nullptr;
    HeroController* hero = nullptr;
    int made_ = 0;
};

}  // namespace qv::test

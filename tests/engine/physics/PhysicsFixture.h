#pragma once
// A headless world with physics, a blocky hero like the game's (a body on the
// root, its hit volume on the child "myCollider") and a recorder of callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace qv::test {

struct Heard {
    std::string what;   // "enter", "exit", "trigger", "untrigger"
    std::string other;  // name of the other collider's object
    Vector3 point, normal;
    Vector3 local;  // the point in this collider's space, when it was heard
};

class Recorder : public Component {
    QV_COMPONENT(Recorder)
public:
    std::vector<Heard> heard;
    std::function<void(const Collision&)> onEnter;
    std::function<void(Collider&)> onTrigger;
    void OnCollisionEnter(const Collision& c) override {
        Heard h{"enter", c.gameObject->name(), {}, {}, {}};
        if (!c.contacts.empty()) {
            const ContactPoint& p = c.contacts.back();
            h.point = p.point;
            h.normal = p.normal;
            h.local = p.thisCollider->transform().InverseTransformPoint(p.point);
        }
        heard.push_back(h);
        if (onEnter) onEnter(c);
    }
    void OnCollisionExit(const Collision& c) override {
        heard.push_back({"exit", c.gameObject->name(), {}, {}, {}});
    }
    void OnTriggerEnter(Collider& other) override {
        heard.push_back({"trigger", other.gameObject()->name(), {}, {}, {}});
        if (onTrigger) onTrigger(other);
    }
    void OnTriggerExit(Collider& other) override {
        heard.push_back({"untrigger", other.gameObject()->name(), {}, {}, {}});
    }
    int Count(const std::string& what, const std::string& other) const {
        int n = 0;
        for (const Heard& h : heard) n += h.what == what && h.other == other;
        return n;
    }
    const Heard* First(const std::string& what, const std::string& other) const {
        for (const Heard& h : heard)
            if (h.what == what && h.other == other) return &h;
        return nullptr;
    }
};

// Slides its object by a fixed amount every physics step, as the track does.
class Slider : public Component {
    QV_COMPONENT(Slider)
public:
    Vector3 perStep;
    void FixedUpdate() override { transform().Translate(perStep); }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : physics(world.AddSystem<PhysicsWorld>()) {}

    GameObject* Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0,
                    bool trigger = false) {
        GameObject* go = world.CreateObject(name);
        go->transform().SetPosition(position);
        go->SetLayer(layer);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }
    // Feet at `feet`; the hit volume is a unit box centred 0.5 above them.
    GameObject* Hero(Vector3 feet) {
        hero = world.CreateObject("Hero");
        hero->transform().SetPosition(feet);
        hero->SetLayer(10);
        body = hero->AddComponent<Rigidbody>();
        heroLog = hero->AddComponent<Recorder>();
        hitVolume = world.CreateObject("myCollider", &hero->transform());
        hitVolume->transform().SetLocalPosition({0, 0.5f, 0});
        hitVolume->SetLayer(10);
        hitVolume->AddComponent<BoxCollider>();
        return hero;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
    // Steps until `done` holds, at most `limit` steps; returns whether it held.
    bool StepUntil(const std::function<bool()>& done, int limit = 500) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world.Step(0.02f);
        }
        return done();
    }

    World world;
    PhysicsWorld& physics;
    GameObject* hero = nullptr;
    GameObject* hitVolume = nullptr;
    Rigidbody* body = nullptr;
    Recorder* heroLog = nullptr;
};

inline void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace qv::test

/*
 * Puts a traffic light beside the street by adding a spot object under the given parent and
 * handing its AddChangeMesh the light template, which consists of a pole with an arm and housing,
 * and a separate lamp child that carries the colour cycle.
 */
#include "content/track/TrafficLight.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "game/effects/AddChangeMesh.h"
#include "game/effects/ChangeLightFence.h"

namespace qv {

namespace {

std::shared_ptr<Material> Glow(Color c) {
    return std::make_shared<Material>(ShaderKind::Unlit, c);
}

// One light for the whole street: each segment's copy runs its own timer.
GameObject* LightTemplate(TrackBuild& b) {
    return b.art.Prop("trafficLight", [&b] {
        GameObject* pole = b.world.CreateTemplate("TrafficLight", b.props);
        b.art.Attach(pole, b.art.Shared("trafficLight", [](MeshBuilder& m) {
            const Color32 metal(60, 64, 72), housing(30, 32, 36);
            m.Cylinder({0, 2.6f, 0}, 0.12f, 5.2f, metal);
            m.Box({-1.2f, 5.1f, 0}, {2.4f, 0.14f, 0.14f}, metal);
            m.Box({-2.3f, 4.6f, 0}, {0.7f, 1.1f, 0.5f}, housing);
        }));
        GameObject* lamp = b.world.CreateObject("Lamp", &pole->transform());
        // Same x and y as the housing box, moved towards -z so the lamp shows on that face.
        lamp->transform().SetLocalPosition({-2.3f, 4.6f, -0.22f});
        auto* renderer = lamp->AddComponent<MeshRenderer>();
        renderer->mesh = std::make_shared<Mesh>(MeshShapes::Sphere(0.32f, 12, 6));
        auto* cycle = lamp->AddComponent<ChangeLightFence>();
        cycle->lightRed = Glow({1, 0.15f, 0.1f, 1});
        cycle->lightGreen = Glow({0.2f, 1, 0.35f, 1});
        cycle->lightYellow = Glow({1, 0.8f, 0.1f, 1});
        // The lamp starts out red, using the same material object the cycle holds.
        renderer->SetSharedMaterial(cycle->lightRed);
        return pole;
    });
}

}  // namespace

void BuildTrafficLight(TrackBuild& b, Transform* parent, float z) {
    // Distance along the parent's +x. The arm reaches back towards -x, so for an unrotated light
    // the lamp hangs at 9.8 - 2.3 = 7.5.
    constexpr float kSide = 9.8f;
    GameObject* spot = b.world.CreateObject("TrafficLightSpot", parent);
    spot->transform().SetLocalPosition({kSide, 0, z});
    spot->AddComponent<AddChangeMesh>()->objectCheck = LightTemplate(b);
}

}  // namespace qv

#include "content/track/PickupBuilder.h"

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/hero/ItemInformation.h"

namespace qv {

namespace {

constexpr float kCoinHover = 1.1f;
constexpr float kItemHover = 1.4f;

const Color32 kGold(255, 196, 36);
const Color32 kGoldLight(255, 232, 110);
const Color32 kSilver(205, 210, 220);
const Color32 kDarkGrey(50, 52, 60);

GameObject* MakePickup(TrackBuild& b, const char* name, Transform* parent, const Vector3& pos) {
    GameObject* obj = b.world.CreateObject(name, parent);
    obj->transform().SetLocalPosition(pos);
    obj->SetLayer(std::max(0, Layers::NameToLayer("Kesh-Item")));
    return obj;
}

void Trigger(GameObject* obj, const Vector3& center, const Vector3& size) {
    auto* c = obj->AddComponent<BoxCollider>();
    c->center = center;
    c->size = size;
    c->isTrigger = true;
}

void CoinMesh(MeshBuilder& m) {
    const Quaternion face = Quaternion::Euler(90, 0, 0);
    m.Cylinder({0, 0, 0}, 0.6f, 0.16f, kGold, false, face);
    m.Cylinder({0, 0, 0}, 0.42f, 0.22f, kGoldLight, false, face);
    m.Box({0, 0, 0}, {0.14f, 0.5f, 0.26f}, kGold);
}

void ItemMesh(MeshBuilder& m, TypeItems type) {
    switch (type) {
        case TypeItems::key: {
            const Color32 c(70, 205, 255);
            m.Cylinder({0, 0.45f, 0}, 0.45f, 0.2f, c, false, Quaternion::Euler(90, 0, 0));
            m.Cylinder({0, 0.45f, 0}, 0.22f, 0.26f, Color32(20, 60, 90), false,
                       Quaternion::Euler(90, 0, 0));
            m.Box({0, -0.35f, 0}, {0.18f, 1.2f, 0.18f}, c);
            m.Box({0.22f, -0.75f, 0}, {0.3f, 0.14f, 0.16f}, c);
            m.Box({0.18f, -0.5f, 0}, {0.22f, 0.12f, 0.16f}, c);
            break;
        }
        case TypeItems::sneaker: {
            m.Box({0, -0.35f, 0.1f}, {0.7f, 0.22f, 1.5f}, Color32(250, 250, 250));
            m.Box({0, 0.0f, -0.15f}, {0.66f, 0.55f, 0.9f}, Color32(60, 210, 90));
            m.Sphere({0, -0.12f, 0.55f}, {0.66f, 0.45f, 0.6f}, Color32(60, 210, 90));
            m.Box({0, 0.3f, -0.45f}, {0.6f, 0.35f, 0.35f}, Color32(40, 160, 70));
            for (float z : {-0.1f, 0.15f, 0.4f})
                m.Box({0, 0.22f, z}, {0.5f, 0.06f, 0.08f}, Color32(255, 255, 255));
            break;
        }
        case TypeItems::magnet: {
            const Color32 red(235, 45, 45);
            for (float x : {-0.45f, 0.45f}) {
                m.Box({x, 0.05f, 0}, {0.34f, 1.0f, 0.34f}, red);
                m.Box({x, 0.68f, 0}, {0.36f, 0.28f, 0.36f}, kSilver);
            }
            m.Box({0, -0.55f, 0}, {1.24f, 0.34f, 0.34f}, red);
            break;
        }
        case TypeItems::jetpack: {
            const Color32 orange(255, 140, 30);
            m.Box({0, 0.05f, 0.2f}, {0.9f, 1.0f, 0.3f}, kDarkGrey);
            for (float x : {-0.33f, 0.33f}) {
                m.Cylinder({x, 0.05f, -0.05f}, 0.26f, 1.2f, orange);
                m.Sphere({x, 0.65f, -0.05f}, {0.52f, 0.4f, 0.52f}, orange);
                m.Box({x, -0.68f, -0.05f}, {0.22f, 0.3f, 0.22f}, Color32(255, 210, 80), true);
            }
            break;
        }
        case TypeItems::trampoline: {
            m.Cylinder({0, 0.6f, 0}, 1.45f, 0.16f, Color32(30, 30, 40));
            m.Cylinder({0, 0.62f, 0}, 1.2f, 0.18f, Color32(40, 120, 255));
            for (float a = 45; a < 360; a += 90) {
                const float r = 1.2f, rad = a * Mathf::Deg2Rad;
                m.Box({std::cos(rad) * r, 0.28f, std::sin(rad) * r}, {0.14f, 0.56f, 0.14f},
                      kSilver);
            }
            break;
        }
        case TypeItems::xpoint: {
            const Color32 purple(170, 70, 255);
            m.Box({0, 0, 0}, {0.8f, 0.8f, 0.8f}, Quaternion::Euler(45, 0, 45), purple);
            m.Box({0, 0, 0}, {0.95f, 0.22f, 0.3f}, Quaternion::Euler(0, 0, 45),
                  Color32(255, 255, 255), true);
            m.Box({0, 0, 0}, {0.95f, 0.22f, 0.3f}, Quaternion::Euler(0, 0, -45),
                  Color32(255, 255, 255), true);
            break;
        }
        case TypeItems::hoverboard: {
            const Quaternion tilt = Quaternion::Euler(-25, 0, 0);
            m.Box({0, 0, 0}, {0.85f, 0.14f, 2.0f}, tilt, Color32(255, 70, 170));
            m.Box({0, 0.06f, 0}, {0.3f, 0.14f, 1.9f}, tilt, Color32(255, 230, 60));
            m.Box({0, -0.15f, 0}, {0.6f, 0.1f, 1.2f}, tilt, Color32(90, 230, 255), true);
            break;
        }
        case TypeItems::scoreBooster: {
            const Color32 c(255, 170, 20);
            m.Box({0, -0.2f, 0}, {0.4f, 0.8f, 0.3f}, c);
            m.Box({0, 0.35f, 0}, {0.75f, 0.75f, 0.28f}, Quaternion::Euler(0, 0, 45), c);
            break;
        }
        case TypeItems::headStart: {
            const Color32 red(230, 50, 40);
            m.Cylinder({0, 0, 0}, 0.3f, 1.1f, Color32(240, 240, 245));
            m.Sphere({0, 0.6f, 0}, {0.6f, 0.7f, 0.6f}, red);
            for (float a : {0.0f, 120.0f, 240.0f})
                m.Box({0, -0.45f, 0}, {0.9f, 0.4f, 0.08f}, Quaternion::Euler(0, a, 0), red);
            m.Box({0, -0.7f, 0}, {0.3f, 0.2f, 0.3f}, Color32(255, 190, 60), true);
            break;
        }
        case TypeItems::mysteryBox: {
            m.Box({0, 0, 0}, {1.2f, 1.2f, 1.2f}, Color32(120, 50, 200));
            for (float x : {-0.6f, 0.6f})
                for (float z : {-0.6f, 0.6f}) m.Box({x, 0, z}, {0.12f, 1.24f, 0.12f}, kGold);
            m.Box({0, 0.62f, 0}, {1.24f, 0.06f, 0.2f}, kGold);
            m.Box({0, 0.62f, 0}, {0.2f, 0.06f, 1.24f}, kGold);
            // A question mark on the faces seen by the hero.
            m.Box({0, 0.28f, -0.62f}, {0.42f, 0.12f, 0.04f}, kGoldLight, true);
            m.Box({0.17f, 0.14f, -0.62f}, {0.12f, 0.26f, 0.04f}, kGoldLight, true);
            m.Box({0.02f, -0.02f, -0.62f}, {0.26f, 0.12f, 0.04f}, kGoldLight, true);
            m.Box({-0.05f, -0.14f, -0.62f}, {0.12f, 0.18f, 0.04f}, kGoldLight, true);
            m.Box({-0.05f, -0.38f, -0.62f}, {0.12f, 0.12f, 0.04f}, kGoldLight, true);
            break;
        }
        case TypeItems::hoverbike: {
            m.Box({0, 0, 0}, {0.6f, 0.35f, 1.6f}, Color32(40, 90, 230));
            m.Box({0, 0.25f, -0.55f}, {0.9f, 0.1f, 0.12f}, kSilver);
            m.Box({0, 0.2f, -0.55f}, {0.1f, 0.35f, 0.1f}, kSilver);
            for (float x : {-0.55f, 0.55f})
                m.Box({x, -0.05f, 0.2f}, {0.5f, 0.08f, 0.7f}, Color32(80, 140, 255));
            m.Box({0, -0.22f, 0}, {0.5f, 0.08f, 1.3f}, Color32(120, 230, 255), true);
            break;
        }
        case TypeItems::balloon: {
            m.Sphere({0, 0.55f, 0}, {1.5f, 1.7f, 1.5f}, Color32(240, 60, 60));
            m.Sphere({0, 0.55f, 0}, {1.52f, 0.5f, 1.52f}, Color32(255, 210, 40));
            for (float x : {-0.25f, 0.25f}) m.Box({x, -0.45f, 0}, {0.03f, 0.6f, 0.03f}, kDarkGrey);
            m.Box({0, -0.85f, 0}, {0.55f, 0.35f, 0.55f}, Color32(150, 100, 50));
            break;
        }
        case TypeItems::roadBonus: {
            m.Cylinder({0, 0.08f, 0}, 1.6f, 0.15f, kGold);
            m.Cylinder({0, 0.12f, 0}, 1.1f, 0.16f, kGoldLight, true);
            for (float a = 0; a < 360; a += 45) {
                const float rad = a * Mathf::Deg2Rad;
                m.Box({std::cos(rad) * 1.3f, 1.4f, std::sin(rad) * 1.3f}, {0.12f, 2.6f, 0.12f},
                      kGoldLight, true);
            }
            break;
        }
        default:
            m.Sphere({0, 0, 0}, {0.9f, 0.9f, 0.9f}, Color32(255, 255, 255));
            break;
    }
}

}  // namespace

std::vector<Vector3> CoinPoints(const CoinEntry& c) {
    std::vector<Vector3> out;
    const float x = c.lane * kLaneWidth;
    for (int i = 0; i < c.count; ++i) {
        const float t = c.count > 1 ? static_cast<float>(i) / (c.count - 1) : 0.5f;
        if (c.shape == CoinShape::line) {
            out.push_back({x, c.y + c.rise * t + kCoinHover, c.z + c.spacing * i});
        } else {
            // Arc centred on z: a parabola rising to height over the middle.
            const float u = 2 * t - 1;
            const float z = c.z + (i - (c.count - 1) * 0.5f) * c.spacing;
            out.push_back({x, c.y + kCoinHover + c.height * (1 - u * u), z});
        }
    }
    return out;
}

GameObject* BuildCoins(TrackBuild& b, Transform* parent, const CoinEntry& c) {
    GameObject* group =
        b.world.CreateObject(c.shape == CoinShape::line ? "CoinLine" : "CoinArc", parent);
    auto mesh = b.art.Shared("coin", CoinMesh);
    for (const Vector3& p : CoinPoints(c)) {
        GameObject* coin = MakePickup(b, "Coin", &group->transform(), p);
        Trigger(coin, {0, 0, 0}, {1.4f, 1.4f, 1.2f});
        auto* item = coin->AddComponent<ItemInformation>();
        item->typeItem = TypeItems::coin;
        item->speedRotate = 180;
        GameObject* disc = b.world.CreateObject("CoinMesh", &coin->transform());
        disc->SetLayer(coin->layer());
        b.art.Attach(disc, mesh);
        item->meshShow = disc;
    }
    return group;
}

GameObject* BuildItem(TrackBuild& b, Transform* parent, const ItemEntry& entry) {
    const bool onGround = entry.type == TypeItems::trampoline || entry.type == TypeItems::roadBonus;
    const float hover = onGround ? 0.0f : kItemHover;
    const char* name = "Item";
    GameObject* obj =
        MakePickup(b, name, parent, {entry.lane * kLaneWidth, entry.y + hover, entry.z});
    Trigger(obj, {0, onGround ? 0.8f : 0.0f, 0}, {2.0f, 2.0f, 2.0f});
    auto* item = obj->AddComponent<ItemInformation>();
    item->typeItem = entry.type;
    item->percentShow = entry.percentShow;
    item->speedRotate = onGround ? 0 : 90;
    if (entry.type == TypeItems::missions || entry.type == TypeItems::challenge) return obj;
    GameObject* model = b.world.CreateObject("Model", &obj->transform());
    model->SetLayer(obj->layer());
    b.art.Attach(model, b.art.Shared("item/" + std::to_string(static_cast<int>(entry.type)),
                                     [&](MeshBuilder& m) { ItemMesh(m, entry.type); }));
    item->meshShow = model;
    return obj;
}

GameObject* BuildTunnelMarker(TrackBuild& b, Transform* parent, TypeItems type, float z) {
    GameObject* obj = MakePickup(b, type == TypeItems::startTunner ? "TunnelEntry" : "TunnelExit",
                                 parent, {0, 0, z});
    Trigger(obj, {0, 4.5f, 0}, {15.0f, 9.0f, 1.0f});
    auto* item = obj->AddComponent<ItemInformation>();
    item->typeItem = type;
    item->speedRotate = 0;
    return obj;
}

}  // namespace qv

/*
 * Builds coins, items and tunnel triggers as object trees under a segment's holders. They go
 * through the same steps: MakePickup creates and places the object on the pickup layer, Trigger
 * adds a box that detects overlap, and an ItemInformation then says what was touched. Visible
 * models hang on a child object, so turning or hiding the model leaves the trigger alone. Meshes
 * come from the shared art cache, so a long line of coins draws from one mesh.
 */
#include "content/track/PickupBuilder.h"

#include "content/pickups/PickupModels.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/effects/RotateQuads.h"
#include "game/hero/ItemInformation.h"

namespace qv {

namespace {

constexpr float kCoinHover = 1.1f;
constexpr float kItemHover = 1.4f;

GameObject* MakePickup(TrackBuild& b, const char* name, Transform* parent, const Vector3& pos) {
    GameObject* obj = b.world.CreateObject(name, parent);
    obj->transform().SetLocalPosition(pos);
    // A negative result from the lookup becomes layer 0, so SetLayer never gets a negative index.
    obj->SetLayer(std::max(0, Layers::NameToLayer("Kesh-Item")));
    return obj;
}

void Trigger(GameObject* obj, const Vector3& center, const Vector3& size) {
    auto* c = obj->AddComponent<BoxCollider>();
    c->center = center;
    c->size = size;
    c->isTrigger = true;
}

// A spinning glow that marks the way onto the bonus road and its reward.
void AddHalo(TrackBuild& b, GameObject* item) {
    GameObject* halo = b.world.CreateObject("Halo", &item->transform());
    halo->SetLayer(item->layer());
    // Needs the ItemInformation already on the item with its type set, because the halo's position
    // and tilt both depend on it.
    const bool box = item->GetComponent<ItemInformation>()->typeItem == TypeItems::boxBonus;
    // Flat on the ground round the entry; upright behind the box, facing the hero.
    halo->transform().SetLocalPosition(box ? Vector3{0, 0.2f, 0.8f} : Vector3{0, 0.2f, 0});
    if (!box) halo->transform().SetLocalEulerAngles({90, 0, 0});
    b.art.Attach(halo, b.art.Shared("bonusHalo", BonusHaloModel));
    halo->AddComponent<RotateQuads>()->speedRotate = 120;
}

}  // namespace

std::vector<Vector3> CoinPoints(const CoinEntry& c) {
    std::vector<Vector3> out;
    const float x = c.lane * kLaneWidth;
    for (int i = 0; i < c.count; ++i) {
        // Runs from 0 at the first coin to 1 at the last. A single coin takes 0.5, which avoids
        // dividing by zero and puts a lone arc coin at the top of its arc.
        const float t = c.count > 1 ? static_cast<float>(i) / (c.count - 1) : 0.5f;
        if (c.shape == CoinShape::line) {
            out.push_back({x, c.y + c.rise * t + kCoinHover, c.z + c.spacing * i});
        } else {
            // Arc centred on z: a parabola rising to height over the middle.
            const float u = 2 * t - 1;
            // With 5 coins, spacing 2 and height 3, the offsets from c.z are -4, -2, 0, 2, 4 and
            // the added heights 0, 2.25, 3, 2.25, 0. A line differs: it starts at c.z and runs
            // forward.
            const float z = c.z + (i - (c.count - 1) * 0.5f) * c.spacing;
            out.push_back({x, c.y + kCoinHover + c.height * (1 - u * u), z});
        }
    }
    return out;
}

GameObject* BuildCoins(TrackBuild& b, Transform* parent, const CoinEntry& c) {
    GameObject* group =
        b.world.CreateObject(c.shape == CoinShape::line ? "CoinLine" : "CoinArc", parent);
    auto mesh = b.art.Shared("coin", CoinModel);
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
    // Ground items have their origin at entry.y, so the box is lifted to span -0.2 to 1.8 above
    // it; hovering ones are centred 1.4 up and span 0.4 to 2.4.
    Trigger(obj, {0, onGround ? 0.8f : 0.0f, 0}, {2.0f, 2.0f, 2.0f});
    auto* item = obj->AddComponent<ItemInformation>();
    item->typeItem = entry.type;
    item->percentShow = entry.percentShow;
    item->speedRotate = onGround ? 0 : 90;
    if (entry.type == TypeItems::missions || entry.type == TypeItems::challenge) return obj;
    GameObject* model = b.world.CreateObject("Model", &obj->transform());
    model->SetLayer(obj->layer());
    // The key holds just the type, so PickupModel may depend on nothing else about the entry.
    b.art.Attach(model, b.art.Shared("item/" + std::to_string(static_cast<int>(entry.type)),
                                     [&](MeshBuilder& m) { PickupModel(m, entry.type); }));
    item->meshShow = model;
    if (entry.type == TypeItems::roadBonus || entry.type == TypeItems::boxBonus) AddHalo(b, obj);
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

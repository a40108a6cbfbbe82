/*
 * Fills the pool object with the sky coins, power-ups and collection effects of a flight, made
 * ahead so that flying needs no new objects. SkyItem makes a coin or power-up as a trigger with
 * its model on a child, and BuildSkyItems files the results in the lists of one
 * HighItemsController.
 */
#include "content/pickups/SkyItems.h"

#include <string>

#include "content/pickups/PickupEffects.h"
#include "content/pickups/PickupModels.h"
#include "content/track/TrackArt.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/effects/PlayParticle.h"
#include "game/hero/HighItemsController.h"
#include "game/hero/ItemInformation.h"

namespace qv {

namespace {

constexpr int kCoinSparkles = 16;
constexpr int kCoinBursts = 10;
constexpr int kItemBursts = 4;

// What may turn up beside a sky trail; the flights only during a trampoline jump.
constexpr TypeItems kSkyPowerUps[] = {TypeItems::magnet,  TypeItems::xpoint,
                                      TypeItems::sneaker, TypeItems::mysteryBox,
                                      TypeItems::jetpack, TypeItems::hoverbike};

// Gives null for a name the bank lacks, so a missing sound does not stop the build.
AudioClipPtr Find(const SoundBank& sounds, const std::string& name) {
    auto it = sounds.find(name);
    return it == sounds.end() ? nullptr : it->second;
}

GameObject* SkyItem(World& world, TrackArt& art, Transform* pool, TypeItems type) {
    const bool coin = type == TypeItems::coin;
    GameObject* obj = world.CreateObject(coin ? "SkyCoin" : "SkyItem", pool);
    // A negative layer number, as for an unknown name, becomes layer 0.
    obj->SetLayer(std::max(0, Layers::NameToLayer("Kesh-Item")));
    auto* trigger = obj->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = coin ? Vector3{1.4f, 1.4f, 1.2f} : Vector3{2, 2, 2};
    auto* item = obj->AddComponent<ItemInformation>();
    item->typeItem = type;
    item->heightItem = true;
    item->speedRotate = coin ? 180 : 90;
    GameObject* model = world.CreateObject(coin ? "CoinMesh" : "Model", &obj->transform());
    model->SetLayer(obj->layer());
    // The key carries the type's number, so two kinds never ask for the same mesh.
    art.Attach(model, art.Shared("pickup/" + std::to_string(static_cast<int>(type)),
                                 [type](MeshBuilder& m) { PickupModel(m, type); }));
    item->meshShow = model;
    // Items wait in the pool switched off until something activates them.
    obj->SetActive(false);
    return obj;
}

}  // namespace

void BuildSkyItems(World& world, GameObject* pool, const SoundBank& sounds) {
    if (!pool) return;
    Transform* home = &pool->transform();
    auto* sky = pool->AddComponent<HighItemsController>();
    sky->heighItems = kSkyItemHeight;
    sky->percentItems = 20;

    // One TrackArt serves the whole build, so all 24 coins ask the same one for the same key.
    TrackArt art;
    for (int i = 0; i < kSkyCoinCount; ++i)
        sky->listCoins.emplace_back(SkyItem(world, art, home, TypeItems::coin));
    for (TypeItems type : kSkyPowerUps)
        sky->listItems.emplace_back(SkyItem(world, art, home, type));

    // One material is shared by all 30 effects: 16 sparkles, 10 coin bursts and 4 item bursts.
    const auto sparkle = BuildSparkleMaterial();
    for (int i = 0; i < kCoinSparkles; ++i)
        sky->listParCoins.emplace_back(BuildCoinSparkle(world, home, sparkle));
    const AudioClipPtr coin = Find(sounds, "coin");
    for (int i = 0; i < kCoinBursts; ++i)
        sky->listParEatCoins.emplace_back(BuildEatCoinsEffect(world, home, sparkle, coin));
    const AudioClipPtr chime = BuildItemPickupClip();
    for (int i = 0; i < kItemBursts; ++i)
        sky->listParEatItems.emplace_back(BuildEatItemsEffect(world, home, sparkle, chime));
}

}  // namespace qv

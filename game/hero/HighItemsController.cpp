/*
 * Lays at most one pooled coin per physics step while the hero flies, and takes everything back on
 * the first step in play without a flight. An inactive object counts as free: Place switches it on
 * and hands it to the farthest segment, and ResetAllItems reverses both. The lane and counter
 * fields carry a coin run from one step to the next, so they must change together. The pickup
 * effects share the component but not that state.
 */
#include "game/hero/HighItemsController.h"

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/PlayParticle.h"
#include "game/hero/ItemInformation.h"
#include "game/hero/MoveToMagnet.h"
#include "game/state/Modules.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

namespace qv {

namespace {

// Lanes are numbered -1, 0 and 1, which puts them at x = -5, 0 and 5.
constexpr float kLaneWidth = 5;

bool Flying() {
    return Modules::useJumper || Modules::useRocket || Modules::useCable;
}

// Halves go to the even neighbour in the default rounding mode: 7.5 gives 8 and 6.5 gives 6.
int Nearest(float v) {
    return static_cast<int>(std::nearbyint(v));
}

int RandomSide() {
    return Random::Range(0, 2) == 0 ? -1 : 1;
}

bool IsFlightItem(const GameObject* obj) {
    const ItemInformation* item = obj->GetComponent<ItemInformation>();
    return item && (item->typeItem == TypeItems::jetpack || item->typeItem == TypeItems::hoverbike);
}

// The segment farthest ahead: sky items ride on it towards the hero.
Transform* FarthestSegment() {
    const Camera* camera = Camera::main();
    const TerrainController* track = camera ? camera->GetComponent<TerrainController>() : nullptr;
    // Without a segment, Place still shows the object but leaves its parent as it was.
    if (!track || track->listShowTerrain.empty()) return nullptr;
    TerrainInformation* last = track->listShowTerrain.back().get();
    return last ? &last->transform() : nullptr;
}

}  // namespace

HighItemsController* HighItemsController::Find() {
    GameObject* pool = Modules::poolOthers.get();
    return pool ? pool->GetComponent<HighItemsController>() : nullptr;
}

void HighItemsController::PlayEffectCoinOn(GameObject* parent) {
    if (HighItemsController* pool = Find()) pool->PlayEffectCoin(parent);
}

void HighItemsController::PlayEffectEatCoinsAt(const Vector3& pointShow) {
    if (HighItemsController* pool = Find()) pool->PlayEffectEatCoins(pointShow);
}

void HighItemsController::PlayEffectEatItemsAt(const Vector3& pointShow) {
    if (HighItemsController* pool = Find()) pool->PlayEffectEatItems(pointShow);
}

void HighItemsController::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play) return;
    if (!Flying()) {
        // lockAllItem makes the return to the pool happen once, on the first step after a flight,
        // not on every grounded step.
        if (!lockAllItem) {
            ResetAllItems();
            lockAllItem = true;
        }
        return;
    }
    lockAllItem = false;
    NextSkyCoin();
}

void HighItemsController::NextSkyCoin() {
    const int count = static_cast<int>(listCoins.size());
    if (count == 0) return;
    if (oldIndexCoins < 0 || oldIndexCoins >= count) oldIndexCoins = 0;
    GameObject* last = listCoins[static_cast<size_t>(oldIndexCoins)].get();
    if (!last) return;

    if (!last->activeSelf()) {
        // The first coin of a flight starts a lane run.
        Place(last, static_cast<float>(indexLane) * kLaneWidth);
        totalCoinLane = DrawRunLength();
        runCoinLane = 1;
        return;
    }
    // With the defaults the next coin waits until the last one has come from z = 50 to 45 or
    // nearer, so the spacing follows the coin's movement and not the clock.
    if (last->transform().position().z > farMaxItems - distance) return;

    int next = -1;
    for (int i = 0; i < count; ++i) {
        const GameObject* coin = listCoins[static_cast<size_t>(i)].get();
        if (coin && !coin->activeSelf()) {
            next = i;
            break;
        }
    }
    // With all coins on show nothing changes, and the search runs again on the next step.
    if (next < 0) return;
    float x = static_cast<float>(indexLane) * kLaneWidth;
    if (oldLane != indexLane) {
        // The first coin after a switch sits half-way between the two lanes.
        x = static_cast<float>(indexLane != 0 ? indexLane : oldLane) * kLaneWidth * 0.5f;
        oldLane = indexLane;
    }
    Place(listCoins[static_cast<size_t>(next)].get(), x);
    oldIndexCoins = next;
    runCoinLane += 1;

    // With rangeChange.x at 15 this is count 8, about the middle of the shortest run; testing for
    // equality makes it fire once per run.
    if (runCoinLane == Nearest(rangeChange.x * 0.5f)) AddSkyItems();
    if (runCoinLane >= totalCoinLane) EndLaneRun();
}

void HighItemsController::AddSkyItems() {
    // Outside a useJumper flight the chance is percentItems in 100; during one, the items always
    // come, two at a time.
    if (!(Random::Range(0, 100) < percentItems || Modules::useJumper)) return;
    std::vector<GameObject*> candidates;
    for (const Ref<GameObject>& ref : listItems) {
        GameObject* obj = ref.get();
        if (!obj || obj->activeSelf()) continue;
        // Only a trampoline jump may turn into another flight.
        if (!Modules::useJumper && IsFlightItem(obj)) continue;
        candidates.push_back(obj);
    }
    std::vector<int> lanes;
    const bool two = Modules::useJumper || Random::Range(0, 2) == 0;
    if (two) {
        // Items go only to lanes the coins are not in.
        if (indexLane == -1)
            lanes = {0, 1};
        else if (indexLane == 1)
            lanes = {0, -1};
        else
            lanes = {-1, 1};
    } else {
        lanes = {indexLane != 0 ? 0 : RandomSide()};
    }
    // Too few free items means none are placed, rather than filling one lane of two.
    if (candidates.size() < lanes.size()) return;
    for (int lane : lanes) {
        const int pick = Random::Range(0, static_cast<int>(candidates.size()));
        GameObject* obj = candidates[static_cast<size_t>(pick)];
        // Taken out so the second lane cannot draw the same object.
        candidates.erase(candidates.begin() + pick);
        Place(obj, static_cast<float>(lane) * kLaneWidth);
    }
}

void HighItemsController::EndLaneRun() {
    oldLane = indexLane;
    indexLane = indexLane != 0 ? 0 : RandomSide();
    totalCoinLane = DrawRunLength();
    // Counting restarts at 1, so the half-way coin of the new run makes it 2.
    runCoinLane = 1;
}

int HighItemsController::DrawRunLength() const {
    return Random::Range(Nearest(rangeChange.x), Nearest(rangeChange.y));
}

void HighItemsController::Place(GameObject* obj, float x) {
    if (!obj) return;
    obj->SetActive(true);
    obj->transform().SetPosition({x, heighItems, farMaxItems});
    if (ItemInformation* item = obj->GetComponent<ItemInformation>()) item->CallStart();
    if (Transform* segment = FarthestSegment()) obj->transform().SetParent(segment, true);
}

void HighItemsController::ResetAllItems() {
    for (auto* list : {&listCoins, &listItems})
        for (const Ref<GameObject>& ref : *list) {
            GameObject* obj = ref.get();
            if (!obj) continue;
            if (MoveToMagnet* pull = obj->GetComponent<MoveToMagnet>()) pull->CleanUp();
            obj->SetActive(false);
            // Home to the pool, so a recycled segment never carries one off.
            obj->transform().SetParent(&transform(), true);
        }
}

// Resets the counters only; hiding objects is left to ResetAllItems. With lockAllItem set,
// FixedUpdate will not call that until another flight has ended. totalCoinLane can stay, as the
// first coin draws it anew.
void HighItemsController::ResetLanes() {
    oldIndexCoins = 0;
    indexLane = 0;
    oldLane = 0;
    runCoinLane = 0;
    lockAllItem = true;
}

// Lends the first sparkle that is not playing; when all are busy the coin goes without one.
void HighItemsController::PlayEffectCoin(GameObject* parent) {
    if (!parent) return;
    for (const Ref<ParticleSystem>& ref : listParCoins) {
        ParticleSystem* sparkle = ref.get();
        if (!sparkle || sparkle->isPlaying()) continue;
        Transform& t = sparkle->transform();
        t.SetParent(&parent->transform(), false);
        t.SetLocalPosition(Vector3::zero());
        // A coin hides its children when its segment is set up again.
        sparkle->gameObject()->SetActive(true);
        sparkle->Play();
        return;
    }
}

void HighItemsController::PlayEffectEatCoins(const Vector3& pointShow) {
    for (const Ref<PlayParticle>& ref : listParEatCoins) {
        PlayParticle* effect = ref.get();
        if (!effect || effect->IsPlay()) continue;
        effect->transform().SetPosition(pointShow);
        effect->Play(true);
        return;
    }
}

void HighItemsController::PlayEffectEatItems(const Vector3& pointShow) {
    for (const Ref<PlayParticle>& ref : listParEatItems) {
        PlayParticle* effect = ref.get();
        if (!effect || effect->IsPlay()) continue;
        effect->transform().SetPosition(pointShow);
        effect->Play(false);
        return;
    }
}

}  // namespace qv

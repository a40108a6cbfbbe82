// Scene changes, the rebuild from the resume point, the resume point itself
// and the two speed ramps of TerrainController.
#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

namespace qv {

namespace {

bool TutorialPending() {
    return Modules::gameGuide == "YES";
}

void ShowFakeCity(bool show) {
    if (GameObject* city = Modules::panelFakeCity) city->SetActive(show);
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Both ramps are cancelled first: UpdateSpeedMap re-arms itself, so a leftover call would run
// beside the one started at the end and raise the speed twice per interval.
void TerrainController::ResetTerrain() {
    CancelInvoke("UpdateSpeedBack");
    CancelInvoke("UpdateSpeedMap");
    // -1 means no scene waits behind a bonus scene.
    oldIndexScenesNow = -1;
    ShowFakeCity(true);
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;

    indexScenesNow = Modules::indexTypeTerrain;
    runCodeTerrain = Modules::indexRunTerrain;
    pointCodeTerrain = Modules::pointRunTerrain;
    runFront = 1;
    listCodeTerrain = Modules::listCodeTerrain;
    // A resume point from other track content (or a damaged save) starts the first normal scene.
    const CreatePoolTerrains* pool = Pool();
    const bool known =
        pool && pool->Scene(indexScenesNow) &&
        (listIndexScenesNormal.empty() || Contains(listIndexScenesNormal, indexScenesNow));
    // The finite test is needed beside the range test because NaN > 1000 is false and would pass.
    if (!known || runCodeTerrain < 0 || !std::isfinite(pointCodeTerrain) ||
        std::fabs(pointCodeTerrain) > 1000) {
        indexScenesNow = listIndexScenesNormal.empty() ? 0 : listIndexScenesNormal.front();
        runCodeTerrain = 0;
        pointCodeTerrain = 0;
        listCodeTerrain.clear();
    }

    ClearRow();
    for (int k = 0; k < maxShowTerrainFront; ++k) AddNewTerrain(k > 0);
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// A scene remembered by SetBonusScene wins over the argument and is used up by this call.
// Otherwise an index of 0 or more is taken as given, and a negative one asks for a random normal
// scene.
void TerrainController::SetNewScene(int indexScene) {
    ShowFakeCity(true);
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    runFront = 1;
    ClearRow();

    const int prev = indexScenesNow;
    int target = indexScene;
    if (oldIndexScenesNow != -1) {
        target = oldIndexScenesNow;
        oldIndexScenesNow = -1;
    }
    if (target < 0) {
        // Any normal scene but the current one, each entry equally likely.
        std::vector<int> others;
        // With normal scenes 0, 1, 2 and current scene 1, others is {0, 2}; a lone current scene
        // leaves it empty and repeats.
        for (int s : listIndexScenesNormal)
            if (s != prev) others.push_back(s);
        if (!others.empty())
            target = others[static_cast<size_t>(Random::Range(0, static_cast<int>(others.size())))];
        else
            target = listIndexScenesNormal.empty() ? prev : listIndexScenesNormal.front();
    }
    indexScenesNow = target;

    pointCodeTerrain = 0;
    listCodeTerrain.clear();
    for (int k = 0; k < maxShowTerrainFront; ++k) AddNewTerrain(true);
}

void TerrainController::SetBonusScene() {
    const CreatePoolTerrains* pool = Pool();
    if (!pool || listIndexScenesBonus.empty()) return;
    ShowFakeCity(false);
    maxShowTerrainFront = originMaxShowFront + 1;
    maxShowTerrainBack = originMaxShowBack + 1;
    oldSpeedGame = Modules::speedGame;
    Modules::speedGame = 0;
    runFront = -1;
    ClearRow();

    // Saved before indexScenesNow is overwritten, so that the next SetNewScene returns to this
    // scene whatever index it is given.
    oldIndexScenesNow = indexScenesNow;
    indexScenesNow = listIndexScenesBonus[static_cast<size_t>(
        Random::Range(0, static_cast<int>(listIndexScenesBonus.size())))];
    const auto* scene = pool->Scene(indexScenesNow);
    pointCodeTerrain = 0;
    // A scene of 12 entries starts at 11, its last; an absent one gives -1.
    runCodeTerrain = scene ? static_cast<int>(scene->size()) - 1 : -1;
    listCodeTerrain.clear();
    for (int k = 0; k < maxShowTerrainBack; ++k) AddNewTerrain(true);
    Invoke("UpdateSpeedBack", Modules::timeShowChest);
}

// Returns scene index, entry index, z of the front segment and ground height, or four zeros
// outside the normal scenes.
std::array<float, 4> TerrainController::GetPointRunTerrain() {
    if (!Contains(listIndexScenesNormal, indexScenesNow)) return {0, 0, 0, 0};
    const float scene = static_cast<float>(indexScenesNow);
    // The next run starts on this ground. Nothing of a normal scene lies below the street, so
    // a lower (or broken) reading is a hero that fell through something: start on the street.
    const float measured = GroundUnderHero();
    const float ground = measured > 0 ? measured : 0.0f;
    listCodeTerrain.clear();

    const CreatePoolTerrains* pool = Pool();
    const auto* entries = pool ? pool->Scene(indexScenesNow) : nullptr;
    // Steps back over the segments laid in front, wrapping below zero. With runCodeTerrain 2 and 5
    // segments p is -3; 20 entries turn that into 17, while a pending tutorial adds 5 and gives 2
    // again.
    int p = runCodeTerrain - maxShowTerrainFront;
    if (p < 0)
        p += TutorialPending() ? maxShowTerrainFront
                               : (entries ? static_cast<int>(entries->size()) : 0);

    if (listShowTerrain.size() >= 2) {
        const TerrainInformation* first = listShowTerrain[0];
        const TerrainInformation* second = listShowTerrain[1];
        // A front segment without menu support is not resumed on: the nearest earlier entry that
        // has it is returned instead. If there is none, the result is -1, an index ResetTerrain
        // rejects.
        if (first && !first->supportMenu) {
            const int found = entries ? FindMenuPosition(*entries, p - 1) : -1;
            return {scene, static_cast<float>(found), 0, 0};
        }
        // The front segment supports the menu here, but the next one does not and is already
        // close: with length 5 and destanShowMore 2, nearer than z 4.5.
        if (first && second && !second->supportMenu &&
            second->transform().position().z < second->lengthTerrain * 0.5f + destanShowMore) {
            GetListCodeTerrainNow();
            return {scene, static_cast<float>(p), 0, 0};
        }
    }
    if (!listShowTerrain.empty() && listShowTerrain.front()) {
        GetListCodeTerrainNow();
        return {scene, static_cast<float>(p), listShowTerrain.front()->transform().position().z,
                ground};
    }
    return {scene, static_cast<float>(p), 0, ground};
}

int TerrainController::FindMenuPosition(const std::vector<Ref<TerrainInformation>>& pool,
                                        int from) const {
    // Too large a start is clamped to the last entry, and a negative one skips the loop and gives
    // -1.
    for (int k = std::min(from, static_cast<int>(pool.size()) - 1); k >= 0; --k)
        if (const TerrainInformation* seg = pool[static_cast<size_t>(k)]; seg && seg->supportMenu)
            return k;
    return -1;
}

float TerrainController::GroundUnderHero() const {
    GameObject* hero = Modules::mainCharacter;
    HeroController* controller = hero ? hero->GetComponent<HeroController>() : nullptr;
    return controller ? controller->GetGroundNear() : 0.0f;
}

void TerrainController::RestartSpeedRamp() {
    CancelInvoke("UpdateSpeedMap");
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// Outside play the timer keeps ticking without changing the speed. The clamp comes one tick late:
// with maximum 20 and step 1, 19.5 becomes 20.5, then the next tick sets 20 and ends the chain.
void TerrainController::UpdateSpeedMap() {
    if (Modules::statusGame == StatusGame::play) {
        if (Modules::speedGame > Modules::maxSpeedGame) {
            Modules::speedGame = Modules::maxSpeedGame;
            return;
        }
        Modules::speedGame += stepSpeedMove;
    }
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// From 0, with nothing else changing the speed, 14 calls reach 10.5, the last one 3.25 seconds
// after the first.
void TerrainController::UpdateSpeedBack() {
    Modules::speedGame += 0.75f;
    if (Modules::speedGame < 10) Invoke("UpdateSpeedBack", 0.25f);
}

}  // namespace qv

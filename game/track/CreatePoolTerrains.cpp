/*
 * Fills the terrain pool scene by scene. CallStart resets the progress and counts the codes, each
 * FixedUpdate lets BuildOne handle one code, and GetPercent divides the two counters. indexI and
 * indexJ mark the next scene and position. A finished scene moves from listTerrainNow to
 * listUseTerrain, so Scene gives nullptr for one still being built.
 */
#include "game/track/CreatePoolTerrains.h"

#include "engine/core/World.h"
#include "game/track/TerrainInformation.h"

namespace qv {

void CreatePoolTerrains::Awake() {
    world().DontDestroyOnLoad(gameObject());
}

void CreatePoolTerrains::CallStart() {
    indexI = indexJ = 0;
    totalObject = runTime = 0;
    listTerrainNow.clear();
    listUseTerrain.clear();
    for (const ListCodeTerrain& scene : listSceneTerrain)
        totalObject += static_cast<int>(scene.listTerrain.size());
    mesStart = true;
}

float CreatePoolTerrains::GetPercent() const {
    // An empty pool is complete at once, so the loader never waits for it.
    if (totalObject <= 0) return mesStart ? 1.0f : 0.0f;
    return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

const GameObject* CreatePoolTerrains::FindTemplate(const std::string& code) const {
    for (const Ref<GameObject>& ref : listTypeTerrain) {
        const GameObject* t = ref;
        if (!t) continue;
        if (auto* info = t->GetComponent<TerrainInformation>(); info && info->codeTerrain == code)
            return t;
    }
    return nullptr;
}

// The pointer leads into listUseTerrain. Don't keep it across CallStart or a BuildOne that adds an
// entry, since growing the vector may move its elements.
const std::vector<Ref<TerrainInformation>>* CreatePoolTerrains::Scene(int index) const {
    if (index < 0 || index >= static_cast<int>(listUseTerrain.size())) return nullptr;
    return &listUseTerrain[static_cast<size_t>(index)].listTerrain;
}

void CreatePoolTerrains::FixedUpdate() {
    if (mesStart && runTime < totalObject) BuildOne();
}

void CreatePoolTerrains::BuildOne() {
    // Scenes with empty sequences contribute nothing; step over them.
    while (indexI < static_cast<int>(listSceneTerrain.size()) &&
           listSceneTerrain[static_cast<size_t>(indexI)].listTerrain.empty()) {
        // An empty entry keeps the indices of listUseTerrain equal to those of listSceneTerrain.
        listUseTerrain.emplace_back();
        ++indexI;
    }
    if (indexI >= static_cast<int>(listSceneTerrain.size())) return;
    const auto& codes = listSceneTerrain[static_cast<size_t>(indexI)].listTerrain;
    TerrainInformation* info = nullptr;
    if (const GameObject* tmpl = FindTemplate(codes[static_cast<size_t>(indexJ)])) {
        GameObject* copy = world().Instantiate(tmpl, &transform());
        // FindTemplate returns only objects with a TerrainInformation, hence no null check. The
        // copy then goes inactive, which marks it as free for TerrainController's variant search.
        info = copy->GetComponent<TerrainInformation>();
        info->GetStart();
        copy->SetActive(false);
    }
    // A code without a template still adds a null entry and counts, so positions match the
    // sequence and runTime can reach the total.
    listTerrainNow.emplace_back(info);
    ++runTime;
    if (++indexJ >= static_cast<int>(codes.size())) {
        listUseTerrain.emplace_back(std::move(listTerrainNow));
        listTerrainNow.clear();
        ++indexI;
        indexJ = 0;
    }
}

}  // namespace qv

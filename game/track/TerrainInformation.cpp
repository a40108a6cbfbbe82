/*
 * Puts the objects of a laid segment back to their starting places and states. GetStart gathers
 * them and stores their local positions in lists that share an index with the object lists, so it
 * has to run before the first Restart. Restart then resets them in one go, or sets the counters
 * that Update works through frame by frame. Either way the alternates are hidden before the
 * displays are shown and started.
 */
#include "game/track/TerrainInformation.h"

#include "engine/core/Transform.h"
#include "game/hero/BarrierController.h"
#include "game/hero/ItemInformation.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

void AddChildren(GameObject* holder, std::vector<Ref<GameObject>>& out) {
    if (!holder) return;
    for (Transform* child : holder->transform().children()) out.emplace_back(child->gameObject());
}

// Coins sit one level deeper than other objects: holder, group, coin.
void AddGrandChildren(GameObject* holder, std::vector<Ref<GameObject>>& out) {
    if (!holder) return;
    for (Transform* group : holder->transform().children()) AddChildren(group->gameObject(), out);
}

void StartDisplay(GameObject* obj) {
    if (auto* barrier = obj->GetComponent<BarrierController>())
        barrier->CallStart();
    else if (auto* item = obj->GetComponent<ItemInformation>())
        item->CallStart();
}

}  // namespace

void TerrainInformation::GetStart() {
    AddChildren(containDisplays, listDisplays);
    AddChildren(containInsteads, listInsteads);
    AddGrandChildren(coinDisplays, listDisplays);
    AddGrandChildren(coinInsteads, listInsteads);
    for (const Ref<GameObject>& ref : listObjectChilds) {
        GameObject* obj = ref;
        if (!obj) continue;
        // An object that is itself an obstacle or pickup is listed directly; otherwise it counts
        // as a holder and its children are listed.
        if (obj->GetComponent<BarrierController>() || obj->GetComponent<ItemInformation>())
            listDisplays.emplace_back(obj);
        else
            AddChildren(obj, listDisplays);
    }
    listOriginPointDisplays.clear();
    listOriginPointInsteads.clear();
    // A null entry still stores a zero position, which keeps both lists aligned by index.
    for (const Ref<GameObject>& r : listDisplays)
        listOriginPointDisplays.push_back(r ? r->transform().localPosition() : Vector3::zero());
    for (const Ref<GameObject>& r : listInsteads)
        listOriginPointInsteads.push_back(r ? r->transform().localPosition() : Vector3::zero());
}

void TerrainInformation::ResetInstead(size_t i) {
    GameObject* obj = listInsteads[i];
    if (!obj) return;
    obj->SetActive(false);
    obj->transform().SetLocalPosition(listOriginPointInsteads[i]);
}

void TerrainInformation::ResetDisplay(size_t i) {
    GameObject* obj = listDisplays[i];
    if (!obj) return;
    obj->transform().SetLocalPosition(listOriginPointDisplays[i]);
    obj->SetActive(true);
    // Must be in place before StartDisplay, so that random draws made there come from this
    // segment's own generator and not from one shared with other segments.
    RandomScope own(resetRng);
    StartDisplay(obj);
}

void TerrainInformation::Restart(bool handleSafe) {
    // The resets may run over several frames beside other segments' resets.
    resetRng.Seed((static_cast<uint64_t>(Random::Range(0, 1 << 30)) << 30) |
                  Random::Range(0, 1 << 30));
    if (GameObject* twoSide = objectTwoSide) twoSide->SetActive(Modules::reducedEffect != 2);
    if (handleSafe) {
        runReset = 0;
        typeReset = 0;
        startReset = true;
        return;
    }
    // Also drops a staged reset that has not finished.
    startReset = false;
    for (size_t i = 0; i < listInsteads.size(); ++i) ResetInstead(i);
    for (size_t i = 0; i < listDisplays.size(); ++i) ResetDisplay(i);
}

void TerrainInformation::Update() {
    if (!startReset || handelPerTime <= 0) return;
    // Switching from alternates to displays uses up one step. With 10 steps, 4 alternates and 12
    // displays, the first frame resets 4 and 5 objects, the second the other 7 and then stops.
    for (int step = 0; step < handelPerTime; ++step) {
        if (typeReset == 0) {
            if (runReset < static_cast<int>(listInsteads.size())) {
                ResetInstead(static_cast<size_t>(runReset++));
            } else {
                runReset = 0;
                typeReset = 1;
            }
        } else {
            if (runReset >= static_cast<int>(listDisplays.size())) {
                runReset = typeReset = 0;
                startReset = false;
                return;
            }
            ResetDisplay(static_cast<size_t>(runReset++));
        }
    }
}

}  // namespace qv

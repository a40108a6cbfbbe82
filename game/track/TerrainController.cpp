/*
 * Streams a row of pooled segments along Z past a point near zero, frame by frame. LateUpdate
 * moves the row, lets RecycleOne drop at most one segment and has AddNewTerrain append the next;
 * runFront gives the direction, forwards from 1 up and backwards below that. The pool's instances
 * are shared, and being inactive is what marks one as free for reuse as a variant. A scene laid
 * out backwards counts runCodeTerrain down until it is negative, when ReverseBonusRoad turns the
 * row round and forward running begins.
 */
#include "game/track/TerrainController.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/state/Modules.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainInformation.h"

namespace qv {

namespace {

bool TutorialPending() {
    return Modules::gameGuide == "YES";
}

float ZOf(const TerrainInformation* seg) {
    return seg->transform().position().z;
}

// Splits off the first ";"-separated part of codes; codes keeps the rest.
std::string TakeFirstCode(std::string& codes) {
    // Without a separator the whole string is the part and codes ends up empty. An empty part
    // still counts: ";B" gives "" and leaves "B", so later codes keep their places.
    const size_t cut = codes.find(';');
    std::string first = codes.substr(0, cut);
    codes = cut == std::string::npos ? std::string() : codes.substr(cut + 1);
    return first;
}

}  // namespace

void TerrainController::Awake() {
    originMaxShowFront = maxShowTerrainFront;
    originMaxShowBack = maxShowTerrainBack;
    Pool();
}

CreatePoolTerrains* TerrainController::Pool() {
    // The lookup repeats while the reference is empty, so a pool that appears after Awake is still
    // found. The result can be null.
    if (!poolTerrains)
        if (GameObject* pool = Modules::poolTerrains)
            poolTerrains = pool->GetComponent<CreatePoolTerrains>();
    return poolTerrains;
}

std::string TerrainController::ScoreText(float score) {
    char buf[24];
    // Seven is a minimum width: 41.7 gives "0000042", and a longer number is not cut.
    std::snprintf(buf, sizeof buf, "%07d", Mathf::RoundToInt(score));
    return buf;
}

// Segments belong to the pool, so they are switched off and not destroyed; dropping them while
// active would keep them from being picked as variants.
void TerrainController::ClearRow() {
    for (const Ref<TerrainInformation>& seg : listShowTerrain)
        if (seg) seg->gameObject()->SetActive(false);
    listShowTerrain.clear();
}

// Appends one segment at the end of the row, or none when the pool, the scene or the entry is
// missing.
void TerrainController::AddNewTerrain(bool handleSafe) {
    CreatePoolTerrains* pool = Pool();
    if (!pool) return;
    const std::vector<Ref<TerrainInformation>>* scene = pool->Scene(indexScenesNow);
    if (!scene || scene->empty()) return;
    const auto& entries = *scene;
    const int count = static_cast<int>(entries.size());

    if (runCodeTerrain < 0) {
        ReverseBonusRoad(handleSafe);
        return;
    }
    if (runCodeTerrain >= count) {
        // With useBonus set the sequence does not wrap: nothing is added and the row shortens as
        // segments pass.
        if (Modules::useBonus) return;
        runCodeTerrain = 0;
    }
    int i = runCodeTerrain;
    // During the tutorial only the first maxShowTerrainFront codes repeat; with 4 the order is 0,
    // 1, 2, 3, 0.
    if (TutorialPending() && i >= maxShowTerrainFront) i = runCodeTerrain = 0;

    TerrainInformation* seg = entries[static_cast<size_t>(i)];
    if (runFront >= 1) {
        const TerrainInformation* base = seg;
        const std::vector<std::string>* variants = base ? &base->listTerrainRan : nullptr;
        int v = -1;
        // Codes in listCodeTerrain are used up first, one per forward segment, and replace the
        // random choice. A code that is not among the entry's variants leaves the entry itself in
        // place.
        if (!listCodeTerrain.empty()) {
            const std::string code = TakeFirstCode(listCodeTerrain);
            if (variants) {
                auto it = std::find(variants->begin(), variants->end(), code);
                if (it != variants->end()) v = static_cast<int>(it - variants->begin());
            }
        } else {
            const int r = Random::Range(0, 100);
            // A percentRan of 30 picks a variant for draws 0 to 29.
            if (variants && r < base->percentRan && !variants->empty())
                v = Random::Range(0, static_cast<int>(variants->size()));
        }
        if (v >= 0) {
            const std::string& code = (*variants)[static_cast<size_t>(v)];
            auto freeEntry = [&](int k) {
                TerrainInformation* e = entries[static_cast<size_t>(k)];
                return e && e->codeTerrain == code && !e->gameObject()->activeSelf() ? e : nullptr;
            };
            TerrainInformation* found = nullptr;
            for (int k = 0; k < i && !found; ++k) found = freeEntry(k);
            // Entries from i up to i + maxShowTerrainFront - 1 are passed over because their own
            // turn comes next. If no free instance turns up, the entry itself is used.
            for (int k = i + maxShowTerrainFront; k < count && !found; ++k) found = freeEntry(k);
            if (found) seg = found;
        }
    }

    if (seg) {
        float z = pointCodeTerrain;
        if (!listShowTerrain.empty())
            if (const TerrainInformation* last = listShowTerrain.back())
                z = ZOf(last) + runFront * 0.5f * last->lengthTerrain +
                    runFront * 0.5f * seg->lengthTerrain;
        seg->transform().SetPosition({0, 0, z});
        seg->gameObject()->SetActive(true);
        seg->Restart(handleSafe);
        listShowTerrain.emplace_back(seg);
    }
    // The index moves on even when the entry was empty, so a gap cannot stall the sequence.
    runCodeTerrain += runFront >= 1 ? 1 : -1;
}

void TerrainController::ReverseBonusRoad(bool handleSafe) {
    // The row holds the lowest codes in descending order: 3, 2, 1, 0 becomes 0, 1, 2, 3, and the
    // next code is 4, the row's size.
    runCodeTerrain = static_cast<int>(listShowTerrain.size());
    std::reverse(listShowTerrain.begin(), listShowTerrain.end());
    CancelInvoke("UpdateSpeedBack");
    Modules::speedGame = oldSpeedGame;
    Modules::startBonusRoad = true;
    // Both runFront and the non-negative index must be set before this call, or AddNewTerrain
    // would come straight back here.
    runFront = 1;
    AddNewTerrain(handleSafe);
    Modules::ShowMessageBonusRoad(2);
}

void TerrainController::MoveRow(float dz) {
    for (const Ref<TerrainInformation>& seg : listShowTerrain)
        if (seg) seg->transform().Translate({0, 0, dz});
}

void TerrainController::LateUpdate() {
    if (Modules::statusGame == StatusGame::over && !Modules::runGameOverEffect) RunGameOverEffect();

    const StatusGame status = Modules::statusGame;
    if (status != StatusGame::play && status != StatusGame::bonusEffect) return;
    // An active cover holds the row still until runAffterDownBonus is set.
    if (const GameObject* cover = Modules::panelBGEffectBonus;
        cover && cover->activeInHierarchy() && !Modules::runAffterDownBonus)
        return;
    if (listShowTerrain.empty()) return;

    const float d =
        numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * Time::deltaTime();
    MoveRow(-static_cast<float>(runFront) * d);
    RecycleOne();
    // Distance and score stand still during the tutorial and while the row runs backwards.
    if (!TutorialPending() && runFront >= 0) UpdateScore(d);
    if (const GameObject* panel = Modules::panelHighScoreNow; panel && panel->activeInHierarchy())
        UpdateTarget();
}

void TerrainController::RunGameOverEffect() {
    if (listShowTerrain.empty() || !listShowTerrain.front()) return;
    // The start position is taken once, before the first shift, so the travelled distance is
    // measured from there.
    if (!Modules::getPointFirst) {
        Modules::getPointFirst = true;
        pointFirst = ZOf(listShowTerrain.front());
    }
    MoveRow(speedEffect);
    // The shift is per frame: from 0, with steps of 0.25 and a distance of 3, the flag is set on
    // the 13th frame, as exactly 3 is not enough.
    if (ZOf(listShowTerrain.front()) > pointFirst + distanEffect) Modules::runGameOverEffect = true;
}

// Needs a non-empty row, which LateUpdate checks first.
void TerrainController::RecycleOne() {
    TerrainInformation* first = listShowTerrain.front();
    TerrainInformation* last = listShowTerrain.back();
    bool passed = false;
    if (runFront >= 1)
        passed = !first || ZOf(first) <= -(first->lengthTerrain * 0.5f) - destanShowMore;
    else
        passed = !last || ZOf(last) >= -destanShowMore;
    if (!passed) return;
    if (first) first->gameObject()->SetActive(false);
    listShowTerrain.erase(listShowTerrain.begin());
    AddNewTerrain(true);
}

void TerrainController::UpdateScore(float distance) {
    Modules::distancePlayer += distance;
    Modules::scorePlayer += pointBySpeed * static_cast<float>(Modules::xPointPlayer) * distance;
    if (Text* text = Modules::textScorePlay) {
        std::string shown = ScoreText(Modules::scorePlayer);
        // The label is assigned only when the rounded text differs, not on each small gain.
        if (text->text != shown) text->text = std::move(shown);
    }
}

void TerrainController::GetListCodeTerrainNow() {
    listCodeTerrain.clear();
    for (size_t k = 0; k < listShowTerrain.size(); ++k) {
        if (k > 0) listCodeTerrain += ';';
        // An empty reference still leaves its empty part between separators, so TakeFirstCode
        // hands the following codes to the right places.
        if (const TerrainInformation* seg = listShowTerrain[k]) listCodeTerrain += seg->codeTerrain;
    }
}

}  // namespace qv

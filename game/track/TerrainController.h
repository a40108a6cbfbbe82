#pragma once
// Keeps the row of track segments in front of the standing hero: places the
// next segment of the scene's code sequence (or a random variant), streams the
// row towards the hero at the game speed, recycles what has passed, grows the
// score with the distance, ramps the speed, switches scenes (bonus scenes are
// laid out backwards first) and reports where the track stands for the next run.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class CreatePoolTerrains;
class TerrainInformation;
struct Sprite;

class TerrainController : public Component {
    QV_COMPONENT(TerrainController)
public:
    int indexScenesNow = 0;
    std::vector<int> listIndexScenesNormal;
    std::vector<int> listIndexScenesBonus;
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4;
    int originMaxShowFront = 4;
    int originMaxShowBack = 4;
    int runFront = 1;
    std::vector<Ref<TerrainInformation>> listShowTerrain;
    int runCodeTerrain = 0;
    float pointCodeTerrain = 0;
    std::string listCodeTerrain;
    float numEditSpeed = 0.75f;
    float pointBySpeed = 1.0f;
    float timeChangeSpeed = 3.0f;
    float stepSpeedMove = 0.001f;
    float destanShowMore = 15;
    Ref<GameObject> effectAvatar;
    Ref<GameObject> containEffectAvatar;
    Ref<CreatePoolTerrains> poolTerrains;
    float oldSpeedGame = 1.0f;
    int oldIndexScenesNow = -1;
    float pointFirst = 0;
    float distanEffect = 3.0f;
    float speedEffect = 0.25f;
    float oldTimeEffect = 0;
    float oldTimeLoad = 0;

    template <class V>
    void Reflect(V& v) {
        v("indexScenesNow", indexScenesNow)("listIndexScenesNormal", listIndexScenesNormal)(
            "listIndexScenesBonus", listIndexScenesBonus)(
            "maxShowTerrainFront", maxShowTerrainFront)("maxShowTerrainBack", maxShowTerrainBack)(
            "originMaxShowFront", originMaxShowFront)("originMaxShowBack", originMaxShowBack)(
            "runFront", runFront)("listShowTerrain", listShowTerrain)(
            "runCodeTerrain", runCodeTerrain)("pointCodeTerrain", pointCodeTerrain)(
            "listCodeTerrain", listCodeTerrain)("numEditSpeed", numEditSpeed)(
            "pointBySpeed", pointBySpeed)("timeChangeSpeed", timeChangeSpeed)(
            "stepSpeedMove", stepSpeedMove)("destanShowMore", destanShowMore)(
            "effectAvatar", effectAvatar)("containEffectAvatar", containEffectAvatar)(
            "poolTerrains", poolTerrains)("oldSpeedGame", oldSpeedGame)(
            "oldIndexScenesNow", oldIndexScenesNow)("pointFirst", pointFirst)(
            "distanEffect", distanEffect)("speedEffect", speedEffect)(
            "oldTimeEffect", oldTimeEffect)("oldTimeLoad", oldTimeLoad);
    }
    static void RegisterMethods(MethodRegistry<TerrainController>& r) {
        r.Add("ResetTerrain", &TerrainController::ResetTerrain)
            .Add("SetNewScene", &TerrainController::SetNewScene)
            .Add("SetBonusScene", &TerrainController::SetBonusScene)
            .Add("AddNewTerrain", &TerrainController::AddNewTerrain)
            .Add("GetListCodeTerrainNow", &TerrainController::GetListCodeTerrainNow)
            .Add("LoadImage", &TerrainController::LoadImage)
            .Add("UpdateSpeedMap", &TerrainController::UpdateSpeedMap)
            .Add("UpdateSpeedBack", &TerrainController::UpdateSpeedBack);
    }

    // Children of the target panel and of an overtaking marker.
    static constexpr const char* kChildAvatar = "Avatar";
    static constexpr const char* kChildName = "TextName";
    static constexpr const char* kChildMarkerText = "TextHighScore";
    // Largest part of a downloaded avatar that is shown, in pixels.
    static constexpr int kAvatarSize = 128;

    void Awake() override;
    void LateUpdate() override;

    // Rebuilds the row from the saved resume point and starts the speed ramp.
    void ResetTerrain();
    // The speed rises every timeChangeSpeed of the run from now, however long the menu stood.
    void RestartSpeedRamp();
    // Switches to a normal scene; a negative index draws one other than the current.
    void SetNewScene(int indexScene);
    // Switches to a bonus scene, laid out backwards from its last code.
    void SetBonusScene();
    void AddNewTerrain(bool handleSafe);
    // Scene, position, Z of the first segment, ground under the hero.
    std::array<float, 4> GetPointRunTerrain();
    void GetListCodeTerrainNow();
    void CreateEffectAvatar(std::shared_ptr<Sprite> sprite, const std::string& text);
    void LoadImage(const std::string& url);
    void UpdateSpeedMap();
    void UpdateSpeedBack();

    // The pool, taken from Modules::poolTerrains when not yet known.
    CreatePoolTerrains* Pool();
    // The score as the HUD shows it: nearest integer, at least seven digits.
    static std::string ScoreText(float score);

private:
    void ClearRow();
    void MoveRow(float dz);
    void RunGameOverEffect();
    void RecycleOne();
    void UpdateScore(float distance);
    void UpdateTarget();
    void ReverseBonusRoad(bool handleSafe);
    // The nearest position at or before from whose pool segment may stand behind the menu.
    int FindMenuPosition(const std::vector<Ref<TerrainInformation>>& pool, int from) const;
    float GroundUnderHero() const;
    Sequence LoadImageRoutine(std::string url);
};

}  // namespace qv

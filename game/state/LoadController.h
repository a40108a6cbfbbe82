#pragma once
// The loading scene's driver: starts the terrain pool, shows its progress on
// the bar (fill and a colour blend), plays the closing transition and then
// loads the main scene; the pool lives on through the change.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace qv {

class UIImage;
struct AsyncOperation;

class LoadController : public Component {
    QV_COMPONENT(LoadController)
public:
    std::string nameSceneLoad = "MainGame";
    Ref<GameObject> poolTerrains;  // carries CreatePoolTerrains
    Ref<GameObject> poolOthers;    // the pool of high items
    Ref<UIImage> imgProgress;
    Color colorStart;
    Color colorEnd;
    Ref<GameObject> effectPanel;  // closing transition, with RunEffectPanel

    template <class V>
    void Reflect(V& v) {
        v("nameSceneLoad", nameSceneLoad)("poolTerrains", poolTerrains)("poolOthers", poolOthers)(
            "imgProgress", imgProgress)("colorStart", colorStart)("colorEnd", colorEnd)(
            "effectPanel", effectPanel);
    }
    static void RegisterMethods(MethodRegistry<LoadController>& r) {
        r.Add("CallStart", &LoadController::CallStart)
            .Add("CallRun", &LoadController::CallRun)
            .Add("CheckProgress", &LoadController::CheckProgress)
            .Add("NextScene", &LoadController::NextScene);
    }

    // Once, when the loading scene has been shown.
    void CallStart();
    void CallRun();
    void CheckProgress();
    void NextScene();

    // Share of the pool built; a scene without a pool counts as complete.
    float Progress() const;

private:
    // The main scene, building behind the closing transition until NextScene lets it in.
    std::shared_ptr<AsyncOperation> nextScene_;
};

}  // namespace qv

#pragma once
// The terrain pool: one instance of a segment template per position of every
// scene's code sequence, built one per physics step while the loading scene
// shows its progress bar. The pool object outlives scene changes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/track/ListCodeTerrain.h"
#include "game/track/ListUseTerrain.h"

namespace qv {

class TerrainInformation;

class CreatePoolTerrains : public Component {
    QV_COMPONENT(CreatePoolTerrains)
public:
    std::vector<Ref<GameObject>> listTypeTerrain;  // one template per segment code
    std::vector<ListCodeTerrain> listSceneTerrain;
    std::vector<ListUseTerrain> listUseTerrain;
    int totalObject = 0;
    int runTime = 0;
    bool mesStart = false;
    int indexI = 0;
    int indexJ = 0;
    std::vector<Ref<TerrainInformation>> listTerrainNow;
    bool templatesPending = false;  // the launch still makes templates: wait before starting

    template <class V>
    void Reflect(V& v) {
        v("listTypeTerrain", listTypeTerrain)("listSceneTerrain", listSceneTerrain)(
            "listUseTerrain", listUseTerrain)("totalObject", totalObject)("runTime", runTime)(
            "mesStart", mesStart)("indexI", indexI)("indexJ", indexJ)(
            "listTerrainNow", listTerrainNow)("templatesPending", templatesPending);
    }
    static void RegisterMethods(MethodRegistry<CreatePoolTerrains>& r) {
        r.Add("CallStart", &CreatePoolTerrains::CallStart);
    }

    void Awake() override;
    void CallStart();
    // Share of the pool built, 0 to 1.
    float GetPercent() const;
    void FixedUpdate() override;

    // The first template carrying this code, or nullptr.
    const GameObject* FindTemplate(const std::string& code) const;
    // The pooled instances of a scene; nullptr for an unknown scene index.
    const std::vector<Ref<TerrainInformation>>* Scene(int index) const;

private:
    void BuildOne();
};

}  // namespace qv

#pragma once
// One track segment: its code, length and variants, and every obstacle, pickup
// and alternate inside it with the place it started at, so that each new
// placement can put them back — at once or a few objects per frame.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace qv {

class TerrainInformation : public Component {
    QV_COMPONENT(TerrainInformation)
public:
    std::string codeTerrain = "A00";
    float lengthTerrain = 5;
    std::vector<std::string> listTerrainRan;
    int percentRan = 0;
    bool supportMenu = true;
    Ref<GameObject> objectTwoSide;
    Ref<GameObject> containDisplays;
    Ref<GameObject> containInsteads;
    Ref<GameObject> coinDisplays;
    Ref<GameObject> coinInsteads;
    std::vector<Ref<GameObject>> listObjectChilds;
    std::vector<Ref<GameObject>> listDisplays;
    std::vector<Ref<GameObject>> listInsteads;
    std::vector<Vector3> listOriginPointDisplays;
    std::vector<Vector3> listOriginPointInsteads;
    int runReset = 0;
    Rng resetRng;  // seeded where the segment is laid, drawn from by its resets
    int typeReset = 0;
    bool startReset = false;
    int handelPerTime = 10;

    template <class V>
    void Reflect(V& v) {
        v("codeTerrain", codeTerrain)("lengthTerrain", lengthTerrain)(
            "listTerrainRan", listTerrainRan)("percentRan", percentRan)("supportMenu", supportMenu)(
            "objectTwoSide", objectTwoSide)("containDisplays", containDisplays)(
            "containInsteads", containInsteads)("coinDisplays", coinDisplays)(
            "coinInsteads", coinInsteads)("listObjectChilds", listObjectChilds)(
            "listDisplays", listDisplays)("listInsteads", listInsteads)("listOriginPointDisplays",
                                                                        listOriginPointDisplays)(
            "listOriginPointInsteads", listOriginPointInsteads)("runReset", runReset)(
            "typeReset", typeReset)("startReset", startReset)("handelPerTime", handelPerTime);
    }
    static void RegisterMethods(MethodRegistry<TerrainInformation>& r) {
        r.Add("GetStart", &TerrainInformation::GetStart)
            .Add("Restart", &TerrainInformation::Restart);
    }

    // Collects the display and alternate objects and their start positions; once, by the pool.
    void GetStart();
    // Back to the start state: at once (false) or handelPerTime objects per frame (true).
    void Restart(bool handleSafe);
    void Update() override;

private:
    void ResetInstead(size_t i);
    void ResetDisplay(size_t i);
};

}  // namespace qv

#pragma once
// On the persistent pool object (Modules::poolOthers): while the hero flies it
// lays a trail of sky coins along the lanes, switching lane now and then, with
// the odd power-up beside it; it also lends out the pooled sparkles of the
// pickups. Everything returns to the pool when the flight ends.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class ParticleSystem;
class PlayParticle;

class HighItemsController : public Component {
    QV_COMPONENT(HighItemsController)
public:
    float heighItems = 27;
    float farMaxItems = 50;
    Vector2 rangeChange{15, 30};  // coins per lane run: lower bound inclusive, upper exclusive
    int percentItems = 5;
    std::vector<Ref<GameObject>> listCoins;
    std::vector<Ref<GameObject>> listItems;
    std::vector<Ref<ParticleSystem>> listParCoins;
    std::vector<Ref<PlayParticle>> listParEatCoins;
    std::vector<Ref<PlayParticle>> listParEatItems;
    bool lockAllItem = true;
    int oldIndexCoins = 0;
    int runCoinLane = 0;
    int totalCoinLane = 15;
    int indexLane = 0;
    int oldLane = 0;
    float distance = 5;

    template <class V>
    void Reflect(V& v) {
        v("heighItems", heighItems)("farMaxItems", farMaxItems)("rangeChange", rangeChange)(
            "percentItems", percentItems)("listCoins", listCoins)("listItems", listItems)(
            "listParCoins", listParCoins)("listParEatCoins", listParEatCoins)(
            "listParEatItems", listParEatItems)("lockAllItem", lockAllItem)(
            "oldIndexCoins", oldIndexCoins)("runCoinLane", runCoinLane)(
            "totalCoinLane", totalCoinLane)("indexLane", indexLane)("oldLane", oldLane)("distance",
                                                                                        distance);
    }
    static void RegisterMethods(MethodRegistry<HighItemsController>& r) {
        r.Add("ResetAllItems", &HighItemsController::ResetAllItems);
    }

    // The controller on Modules::poolOthers, or none.
    static HighItemsController* Find();
    // The pooled effects, through the controller when there is one.
    static void PlayEffectCoinOn(GameObject* parent);
    static void PlayEffectEatCoinsAt(const Vector3& pointShow);
    static void PlayEffectEatItemsAt(const Vector3& pointShow);

    void FixedUpdate() override;
    void ResetAllItems();
    // A new run lays its first sky coins from the middle lane, whatever the last run left.
    void ResetLanes();
    void PlayEffectCoin(GameObject* parent);
    void PlayEffectEatCoins(const Vector3& pointShow);
    void PlayEffectEatItems(const Vector3& pointShow);

private:
    void NextSkyCoin();
    void AddSkyItems();
    void EndLaneRun();
    int DrawRunLength() const;
    // Shows a pooled object at (x, heighItems, farMaxItems) on the farthest segment.
    void Place(GameObject* obj, float x);
};

}  // namespace qv

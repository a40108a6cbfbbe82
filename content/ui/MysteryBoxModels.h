#pragma once
// The 3D pieces of the mystery-box page: the chest (idle wobble, and a shake
// and a flung-open lid on "TriOpen"), the glow behind it (a slow turn, a flash
// on "TriOpen"), the burst of sparkles, the holder that pops each reward in,
// and the five reward displays, one per reward kind.
#include <vector>

#include "content/ui/ShopCatalogue.h"
#include "engine/core/Component.h"

namespace qv {

class GameObject;
class World;

// Turns its object about the vertical axis.
class MysteryBoxSpin : public Component {
    QV_COMPONENT(MysteryBoxSpin)
public:
    float degreesPerSecond = 40;
    template <class V>
    void Reflect(V& v) {
        v("degreesPerSecond", degreesPerSecond);
    }
    void Update() override;
};

namespace boxmodels {

GameObject* BuildChest(World& w);
GameObject* BuildAura(World& w);
GameObject* BuildBurst(World& w);
// The holder of the shown reward, under parent.
GameObject* BuildRewardHolder(World& w, Transform* parent, Vector3 at);
// By reward kind 0-4, each with its ItemBonusInformation.
std::vector<GameObject*> BuildRewardDisplays(World& w, const ShopCatalogue& catalogue);

}  // namespace boxmodels
}  // namespace qv

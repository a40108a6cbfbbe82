#pragma once
// The main scene's loader. At creation, before any other component reads the
// shared state: launch bookkeeping (count, first-launch reward timers) and
// every saved value read into Modules.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class LoadDataGame : public Component {
    QV_COMPONENT(LoadDataGame)
public:
    // Holds ListResourcesGame and the leaderboard holder.
    Ref<GameObject> listResources;

    static constexpr int kMaxUseGame = 1000;

    template <class V>
    void Reflect(V& v) {
        v("listResources", listResources);
    }

    void Awake() override;
};

}  // namespace qv

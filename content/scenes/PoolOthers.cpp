#include "content/scenes/PoolOthers.h"

#include "engine/core/World.h"

namespace qv {

GameObject* BuildPoolOthers(World& world) {
    GameObject* pool = world.CreateObject("PoolOthers");
    world.DontDestroyOnLoad(pool);
    return pool;
}

}  // namespace qv

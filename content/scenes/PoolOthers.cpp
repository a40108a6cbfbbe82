#include "content/scenes/PoolOthers.h"

#include "content/pickups/SkyItems.h"
#include "content/scenes/GameContent.h"
#include "engine/core/World.h"

namespace qv {

GameObject* BuildPoolOthers(World& world) {
    GameObject* pool = world.CreateObject("PoolOthers");
    world.DontDestroyOnLoad(pool);
    BuildSkyItems(world, pool, CurrentGameContent().sounds);
    return pool;
}

}  // namespace qv

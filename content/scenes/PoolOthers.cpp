/*
 * Makes the pool object, keeps it alive across scene loads and, if asked, fills it at once using
 * the current content's sounds.
 */
#include "content/scenes/PoolOthers.h"

#include "content/pickups/SkyItems.h"
#include "content/scenes/GameContent.h"
#include "engine/core/World.h"

namespace qv {

GameObject* BuildPoolOthers(World& world, bool withItems) {
    GameObject* pool = world.CreateObject("PoolOthers");
    world.DontDestroyOnLoad(pool);
    if (withItems) BuildSkyItems(world, pool, CurrentGameContent().Sounds());
    return pool;
}

}  // namespace qv

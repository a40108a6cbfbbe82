#pragma once
// The sky items of flights on the persistent pool object: the pools of sky
// coins, sky power-ups and collection effects, and the HighItemsController
// that lays them out while the hero flies.
#include "content/audio/SoundBank.h"

namespace qv {

class GameObject;
class World;

constexpr int kSkyCoinCount = 24;
// Level with the middle of a flying hero (flights go up to 20).
constexpr float kSkyItemHeight = 21;

void BuildSkyItems(World& world, GameObject* pool, const SoundBank& sounds);

}  // namespace qv

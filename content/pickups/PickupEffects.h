#pragma once
// The small effects of collection: the sparkle of a coin popping into view,
// the golden burst of a coin taken (with the coin chime) and the bigger burst
// of an item taken (with its own chime). Pooled by HighItemsController.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace qv {

class Material;
class ParticleSystem;
class PlayParticle;
class Transform;
class World;

// An additive four-point sparkle for particles.
std::shared_ptr<Material> BuildSparkleMaterial();

ParticleSystem* BuildCoinSparkle(World& world, Transform* parent,
                                 const std::shared_ptr<Material>& sparkle);
PlayParticle* BuildEatCoinsEffect(World& world, Transform* parent,
                                  const std::shared_ptr<Material>& sparkle, AudioClipPtr chime);
PlayParticle* BuildEatItemsEffect(World& world, Transform* parent,
                                  const std::shared_ptr<Material>& sparkle, AudioClipPtr chime);

// The chime of an item pickup: three quick rising bell notes.
AudioClipPtr BuildItemPickupClip();

}  // namespace qv

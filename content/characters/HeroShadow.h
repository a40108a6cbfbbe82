#pragma once
// The soft dark disc laid under a running hero (its ShadowFixed).
namespace qv {

class GameObject;
class World;

// A disc template.
GameObject* HeroShadowTemplate(World& world);
// Gives a character its blob shadow, cast from its ray point onto the street and obstacles.
void AddHeroShadow(World& world, GameObject* hero, GameObject* rayPoint);

}  // namespace qv

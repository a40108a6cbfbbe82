#pragma once
// The seven playable characters ("001" to "007") as templates: each a
// HeroController with its tuning and clips on a blocky figure, with its hit
// volume "myCollider", its ray point "pointCheckRay" and its three result
// pose models.
#include <vector>

namespace qv {

class GameObject;
class World;
struct CharacterLook;

// Builds one character template.
GameObject* BuildCharacter(World& world, const CharacterLook& look);
// Builds all seven, in catalogue order.
std::vector<GameObject*> BuildCharacters(World& world);

}  // namespace qv

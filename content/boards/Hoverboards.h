#pragma once
// The ten hoverboards ("001" to "010") as templates: a SkisController with
// the board's price and note, a PlaySparksSkis with sparks on both edges, and
// an ItemAddHero that puts the board under every character's feet.
#include <vector>

namespace qv {

class GameObject;
class World;

std::vector<GameObject*> BuildHoverboards(World& world);

}  // namespace qv

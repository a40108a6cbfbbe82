#pragma once
// "HeroCheck": the seven characters side by side on a lit street, one of them
// running, for looking at the figures and their clips.
namespace qv {

class World;

void RegisterHeroCheckScene();
void BuildHeroCheckScene(World& world);

}  // namespace qv

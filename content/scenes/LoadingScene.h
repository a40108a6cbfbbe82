#pragma once
// "Loading": the title screen shown while the terrain pool is built, with its
// progress bar; it closes with a fade and loads "MainGame".
namespace qv {

class World;

void BuildLoadingScene(World& world);

}  // namespace qv

#pragma once
// "MainGame": the loader and the resource holder, the main camera with the
// track, and the six page containers that the page builders fill.
namespace qv {

class World;

void BuildMainGameScene(World& world);

}  // namespace qv

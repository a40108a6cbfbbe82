#pragma once
// "MainGame": the loader and the resource holder, the main camera with the
// track, and the six page containers that the page builders fill.
#include "engine/core/World.h"

namespace qv {

// The scene in steps of about a frame each, for a load that keeps frames short.
// World::RegisterStagedScene also builds it in one go for LoadScene.
SceneSteps MainGameSceneSteps();

}  // namespace qv

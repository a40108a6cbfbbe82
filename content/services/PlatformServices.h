#pragma once
// The main scene's platform-service objects: the reminder, the recorder and
// the country detection.
namespace qv {

class World;

void BuildPlatformServices(World& w);

}  // namespace qv

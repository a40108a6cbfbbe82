// The track's resume point in the shared state.
#include "engine/render/MeshRenderer.h"
#include "game/state/Modules.h"
#include "game/track/TerrainController.h"

namespace qv {

void Modules::UpdateIndexRunTerrain() {
    Camera* camera = Camera::main();
    TerrainController* track = camera ? camera->GetComponent<TerrainController>() : nullptr;
    if (!track) return;
    const std::array<float, 4> point = track->GetPointRunTerrain();
    const int position = Mathf::RoundToInt(point[1]);
    // A negative position means the track found no segment fit for the menu; returning before the
    // first assignment keeps the previous resume point whole.
    if (position < 0) return;
    indexTypeTerrain = Mathf::RoundToInt(point[0]);
    indexRunTerrain = position;
    pointRunTerrain = point[2];
    pointHeroTerrain = point[3];
    // Read only after GetPointRunTerrain, which in a normal scene clears or rebuilds this list to
    // match its point.
    listCodeTerrain = track->listCodeTerrain;
    SaveIndexTypeTerrain();
    SaveIndexRunTerrain();
    SavePointRunTerrain();
    SavePointHeroTerrain();
    SaveCodeRunTerrain();
}

}  // namespace qv

#pragma once
// The track as the game loads it: the tables read and checked, one template per
// segment code, and the persistent pool object that builds the segment
// instances while the loading scene runs.
#include <memory>
#include <string>

#include "content/track/TrackArt.h"
#include "content/track/TrackData.h"

namespace qv {

class GameObject;
class TerrainController;
class World;

struct TrackContent {
    TrackData data;
    std::shared_ptr<TrackArt> art;
    GameObject* templates = nullptr;  // persistent holder of the segment templates
    GameObject* pool = nullptr;       // persistent, carries CreatePoolTerrains
    size_t built = 0;                 // segment templates made so far
};

// Faults between the tables that the files alone cannot show: codes without a
// segment, variants that can never be drawn, too few scenes, sequences shorter
// than the row. Empty when the track is sound.
std::string ValidateTrack(const TrackData& data);

// Reads and checks the tables in dir and makes the template holder and the pool,
// still without templates; the pool says so until BuildNextTemplate has made the
// last. False with error naming the file and entry on any fault, nothing made then.
bool BeginTrackContent(World& world, TrackContent& out, std::string& error,
                       const std::string& dir = TrackAssetDir());
// Makes the next segment template (set the horn first); false once none is left.
bool BuildNextTemplate(World& world, TrackContent& track);

// Reads and checks the tables in dir and builds templates and pool in world.
// horn is the clip of the oncoming trains. False with error naming the file
// and entry on any fault; nothing is left in the world then.
bool LoadTrackContent(World& world, TrackContent& out, std::string& error,
                      const std::string& dir = TrackAssetDir(), AudioClipPtr horn = nullptr);

// The scene values of the streaming controller: speeds, row sizes, scene lists.
void ApplyTrackTuning(const TrackData& data, TerrainController& controller);

}  // namespace qv

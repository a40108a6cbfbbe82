#pragma once
// Where ghosts live in the data directory: the player's own best
// ("ghosts/best.qvghost", kept by GhostRecorder) and the ghosts fetched from
// the score server ("ghosts/cache/<key>.qvghost"), so they race offline too.
#include <string>
#include <vector>

#include "game/ghost/GhostTrack.h"

namespace qv::ghostlib {

std::string Dir();
bool LoadOwnBest(GhostTrack& out, std::string& error);
// Keys are the server's names for runs; anything but letters, digits, '-' and '_'
// is refused so a key can never name a path outside the cache.
bool ValidKey(const std::string& key);
std::string CachePath(const std::string& key);
bool LoadCached(const std::string& key, GhostTrack& out, std::string& error);
bool SaveCached(const std::string& key, const GhostTrack& track, std::string& error);
// The keys of every cached ghost.
std::vector<std::string> CachedKeys();

}  // namespace qv::ghostlib

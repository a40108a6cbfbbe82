#pragma once
// A replay made into a ghost: the game runs itself as a verifier
// (`quorvane --verify FILE --ghost-out GHOST`, its own process, headless,
// offline), and only a replay that verifies becomes a ghost. The game's state
// is one per process, so a second run cannot be simulated beside the player's.
#include <string>

#include "game/ghost/GhostTrack.h"

namespace qv {

class World;

// True when the file starts as a replay does (rather than as a ghost).
bool LooksLikeReplay(const std::string& path);
// False with a one-line reason (the verifier's verdict) when it is not raced.
bool GhostFromReplay(const std::string& replayPath, GhostTrack& out, std::string& error);
// The same for a replay's bytes (as the score server sends them).
bool GhostFromReplayBytes(const std::string& replay, GhostTrack& out, std::string& error);
// In the verifier: the replayed run, as the scene's recorder wrote it, into path.
bool SaveVerifiedGhost(World& world, const std::string& path);
// Either kind of file, as --ghost takes it.
bool LoadGhostOrReplay(const std::string& path, GhostTrack& out, std::string& error);

}  // namespace qv

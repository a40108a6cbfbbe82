#pragma once
// The game's own scenes and the launch that leads into them.
#include <string>

namespace qv {

class FontLibrary;
class World;

inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kMainGameScene = "MainGame";

// Registers "Loading" and "MainGame".
void RegisterGameScenes();

// Reads the text catalogue, makes the sounds and the track (templates and the
// persistent pools) in world, then loads firstScene, "Loading" when empty. fonts are
// the renderer's (may be null). Returns what stopped the launch, empty when it started.
std::string StartGame(World& world, FontLibrary* fonts, const std::string& firstScene = {});

}  // namespace qv

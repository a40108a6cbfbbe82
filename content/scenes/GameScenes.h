#pragma once
// The game's own scenes and the launch that leads into them.
#include <string>

#include "engine/core/Math.h"

namespace qv {

class FontLibrary;
class World;

inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kMainGameScene = "MainGame";
// What <color=green> shows in the game's texts: 4.5:1 and more on every dialog card.
inline constexpr Color32 kHighlightGreen{76, 217, 100, 255};

// Registers "Loading" and "MainGame".
void RegisterGameScenes();

// Reads the text catalogue, makes the sounds and the track (templates and the
// persistent pools) in world, then loads firstScene, "Loading" when empty. fonts are
// the renderer's (may be null). Returns what stopped the launch, empty when it started.
std::string StartGame(World& world, FontLibrary* fonts, const std::string& firstScene = {});

}  // namespace qv

#pragma once
// Every sound of the game, synthesized at start (no sound files ship with the
// game). Keys are the names of the `Modules` clip fields ("audioBackgrond",
// "audioRoadBonus", … "audioPoFar"), plus "coin" for the coin pickup and
// "audioHorn" for the trains. The clips are built in parallel, in about a
// tenth of a second on a desktop, and come out the same every time.
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"

namespace qv {

using SoundBank = std::map<std::string, AudioClipPtr>;

SoundBank BuildSoundBank();

}  // namespace qv

#pragma once
// A short call of each character, played when the character page shows it:
// a voiced "hey-ya!" at the character's own pitch, made in code.
#include <vector>

#include "engine/audio/AudioClip.h"

namespace qv {

// One clip per catalogue entry, in catalogue order.
std::vector<AudioClipPtr> BuildCharacterVoices(size_t count);

}  // namespace qv

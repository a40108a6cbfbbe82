#pragma once
// Writes a clip as a 16-bit PCM WAV file, for listening to sounds offline.
#include <string>

#include "engine/audio/AudioClip.h"

namespace qv {

// False (with nothing left half-written under `path`) when the file cannot be written.
bool WriteWav(const AudioClip& clip, const std::string& path);

}  // namespace qv

#pragma once
// What the game's scenes are built from, made once at launch (StartGame) and
// kept for the whole process: the renderer's fonts, the sound bank, the track
// tables and the persistent terrain pool.
#include <future>

#include "content/audio/SoundBank.h"
#include "content/track/TrackData.h"
#include "engine/core/GameObject.h"

namespace qv {

class FontLibrary;

struct GameContent {
    FontLibrary* fonts = nullptr;          // none: texts use the engine's default faces
    SoundBank sounds;                      // read through Sounds() while a synthesis may be running
    std::future<SoundBank> soundsPending;  // the bank being synthesized on a worker
    bool hasTrack = false;
    TrackData track;               // tuning and scene lists of the track controller
    Ref<GameObject> poolTerrains;  // persistent, carries CreatePoolTerrains
    Ref<GameObject> poolOthers;    // persistent pool of the high items

    // Synthesizing takes a quarter of a second: the launch starts it on a worker
    // and shows the loading scene meanwhile.
    void SynthesizeSoundsAhead();
    bool SoundsReady() const;
    // The bank, waiting for a synthesis still running.
    const SoundBank& Sounds();
    AudioClipPtr Sound(const std::string& name);
};

GameContent& CurrentGameContent();
// Back to nothing loaded (tests start every world from here).
void ResetGameContent();

}  // namespace qv

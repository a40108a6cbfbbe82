/*
 * Runs each sound's generator function in parallel and collects the finished clips in a map keyed
 * by name. A table pairs the names with channel counts and functions; the music entries go through
 * wrappers that set their peak level, while the effects are used as their functions return them.
 * The map is filled after the parallel part has finished.
 */
#include "content/audio/SoundBank.h"

#include "content/audio/Music.h"
#include "content/audio/SoundEffects.h"
#include "engine/audio/ParallelFor.h"
#include "engine/audio/Synth.h"

namespace qv {

namespace {
// Music sits below the effects so that pickups and crashes cut through it.
constexpr float kMusicPeak = 0.6f;

// The channel count must match what make returns: 2 for interleaved stereo, 1 for mono.
struct Recipe {
    const char* name;
    int channels;
    std::vector<float> (*make)();
};

// Scales the finished mix as a whole, which keeps the balance between its parts.
std::vector<float> Theme() {
    std::vector<float> s = sound::RunTheme();
    synth::Normalize(s, kMusicPeak);
    return s;
}

std::vector<float> BonusTheme() {
    std::vector<float> s = sound::BonusRoadTheme();
    synth::Normalize(s, kMusicPeak);
    return s;
}

// The longest jobs come first so that they start at once.
const Recipe kRecipes[] = {
    {"audioBackgrond", 2, Theme},
    {"audioRoadBonus", 2, BonusTheme},
    {"audioParReborn", 1, sound::Reborn},
    {"audioOpenBox", 1, sound::OpenBox},
    {"audioColliderDie", 1, sound::FatalCrash},
    {"audioBrokenGlass", 1, sound::BrokenGlass},
    {"audioSurprise", 1, sound::Surprise},
    {"audioParColSkis", 1, sound::BoardCrash},
    {"audioEatBonusBox", 1, sound::BonusBox},
    {"audioCable", 1, sound::Hoverbike},
    {"audioHorn", 1, sound::TrainHorn},
    {"audioRocket", 1, sound::Jetpack},
    {"audioBonusText", 1, sound::BonusText},
    {"audioUpSkis", 1, sound::BoardOn},
    {"audioPoFar", 1, sound::ChaserFar},
    {"audioTrapoline", 1, sound::Trampoline},
    {"audioShowMessage", 1, sound::ShowMessage},
    {"audioTapPlay", 1, sound::TapToPlay},
    {"coin", 1, sound::CoinChime},
    {"audioPoNear", 1, sound::ChaserNear},
    {"audioPoStart", 1, sound::ChaserStart},
    {"audioSwipeDown", 1, sound::SwipeDown},
    {"audioSwipeUp", 1, sound::SwipeUp},
    {"audioCollider", 1, sound::Collision},
    {"audioSwipeMove", 1, sound::SwipeSide},
    {"audioButton", 1, sound::ButtonClick},
};
}  // namespace

SoundBank BuildSoundBank() {
    constexpr size_t n = std::size(kRecipes);
    std::vector<AudioClipPtr> clips(n);
    // The vector already has its full size and each job writes its own slot, so no lock is needed.
    ParallelFor(n, [&](size_t i) {
        const Recipe& r = kRecipes[i];
        clips[i] = MakeAudioClip(r.name, r.make(), r.channels);
    });
    SoundBank bank;
    // Inserting into a std::map from several threads at once would be a data race, so this runs on
    // one. With a repeated name the later entry would win.
    for (size_t i = 0; i < n; ++i) bank[kRecipes[i].name] = std::move(clips[i]);
    return bank;
}

}  // namespace qv

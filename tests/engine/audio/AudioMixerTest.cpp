/*
 * Checks the mixer's playback clock and the samples it renders. The timing tests give a source a
 * clip, start it, push time forward with Advance and then read IsPlaying and time. The level tests
 * pull interleaved stereo through Render instead, where frame f has its left sample at 2f and its
 * right one at 2f + 1. Clips hold a constant level, so an expected output is a plain product of
 * gains. The last two tests cover a device that cannot be used and rendering on a second thread
 * during edits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"

using namespace qv;

namespace {
// A clip of `seconds` holding a constant value, so rendered levels are easy to read.
AudioClipPtr Constant(float seconds, float value = 0.5f, int channels = 1) {
    // Rounding keeps a product that falls a hair under a whole number from losing a frame, so 0.01
    // s gives 441 frames.
    size_t frames = size_t(std::lround(seconds * AudioClip::kDefaultSampleRate));
    std::vector<float> s(frames * channels, value);
    // The right channel is negated, so swapped or merged channels show up in the sign.
    if (channels == 2)
        for (size_t f = 0; f < frames; ++f) s[2 * f + 1] = -value;
    return MakeAudioClip("constant", std::move(s), channels);
}

// Advances in game-like frames until `seconds` have passed.
void AdvanceFor(AudioMixer& mixer, double seconds, double frame = 1.0 / 60) {
    // The duration is rounded to whole frames: 29.0 / 60 gives exactly 29 steps even if the
    // division comes out slightly low.
    int steps = int(std::lround(seconds / frame));
    for (int i = 0; i < steps; ++i) mixer.Advance(frame);
}

std::vector<float> Render(AudioMixer& mixer, int frames) {
    std::vector<float> out(size_t(frames) * 2);
    mixer.Render(out.data(), frames);
    return out;
}
}  // namespace

// playsFor is the clip's 0.5 s divided by the pitch, in the seconds that are passed to Advance.
struct PitchCase {
    float pitch;
    double playsFor;
};

class MixerPitchTiming : public ::testing::TestWithParam<PitchCase> {};

TEST_P(MixerPitchTiming, HalfSecondClipPlaysForLengthOverPitch) {
    const PitchCase c = GetParam();
    AudioMixer mixer;
    AudioSourceId s = mixer.CreateSource();
    mixer.SetClip(s, Constant(0.5f));
    mixer.SetPitch(s, c.pitch);
    mixer.Play(s);

    const double frame = 0.01;
    // Stops one 10 ms frame before the end. At pitch 2 that is 24 steps, or 0.24 s, which puts the
    // clip position at 0.48 s.
    AdvanceFor(mixer, c.playsFor - frame, frame);
    EXPECT_TRUE(mixer.IsPlaying(s));
    EXPECT_NEAR(mixer.time(s), (c.playsFor - frame) * c.pitch, 1e-4);
    AdvanceFor(mixer, frame, frame);
    EXPECT_FALSE(mixer.IsPlaying(s)) << "a finished clip stops exactly at its end";
    EXPECT_FLOAT_EQ(mixer.time(s), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, MixerPitchTiming,
                         ::testing::Values(PitchCase{1.0f, 0.5}, PitchCase{2.0f, 0.25},
                                           PitchCase{0.5f, 1.0}));

TEST(AudioMixer, SixtiethSecondFramesFinishAClipOnTime) {
    // Thirty frames of 1/60 s add up to 0.5 s only up to rounding.
    AudioMixer mixer;
    AudioSourceId s = mixer.CreateSource();
    mixer.SetClip(s, Constant(0.5f));
    mixer.Play(s);
    // 29 frames reach about 0.483 s. The thirtieth must finish the clip even if the summed
    // position lands slightly under 0.5 s.
    AdvanceFor(mixer, 29.0 / 60);
    EXPECT_TRUE(mixer.IsPlaying(s));
    mixer.Advance(1.0 / 60);
    EXPECT_FALSE(mixer.IsPlaying(s));
}

TEST(AudioMixer, LoopingSourceWrapsAround) {
    AudioMixer mixer;
    AudioSourceId s = mixer.CreateSource();
    mixer.SetClip(s, Constant(0.5f));
    mixer.SetLoop(s, true);
    mixer.Play(s);
    // The overshoot past the end is carried into the next lap, so 0.6 s in a 0.5 s clip leaves 0.1
    // s.
    mixer.Advance(0.6);
    EXPECT_TRUE(mixer.IsPlaying(s));
    EXPECT_NEAR(mixer.time(s), 0.1f, 1e-5);
    mixer.Advance(0.4);  // exactly two laps
    EXPECT_NEAR(mixer.time(s), 0.0f, 1e-5);
    // 6015 frames make 200 laps and a half, hence 0.25 s. The tolerance is wider because rounding
    // adds up over that many steps.
    AdvanceFor(mixer, 100.25);
    EXPECT_TRUE(mixer.IsPlaying(s));
    EXPECT_NEAR(mixer.time(s), 0.25f, 1e-3);

    // From 0.25 s the next 0.2 s reaches 0.45 s, still inside the lap, and 0.1 s more passes the
    // end, which now stops the source.
    mixer.SetLoop(s, false);  // the current lap is the last
    mixer.Advance(0.2);
    EXPECT_TRUE(mixer.IsPlaying(s));
    mixer.Advance(0.1);
    EXPECT_FALSE(mixer.IsPlaying(s));
}

TEST(AudioMixer, StopAndPlayRestartFromTheStart) {
    AudioMixer mixer;
    AudioSourceId s = mixer.CreateSource();
    mixer.SetClip(s, Constant(1.0f));
    mixer.Play(s);
    mixer.Advance(0.4);
    mixer.Play(s);  // again while playing: back to the start
    EXPECT_TRUE(mixer.IsPlaying(s));
    EXPECT_FLOAT_EQ(mixer.time(s), 0.0f);
    mixer.Advance(0.3);
    mixer.Stop(s);
    EXPECT_FALSE(mixer.IsPlaying(s));
    EXPECT_FLOAT_EQ(mixer.time(s), 0.0f);
    mixer.Advance(5);
    EXPECT_FLOAT_EQ(mixer.time(s), 0.0f) << "a stopped source does not move";
    mixer.Play(s);
    // Had Stop kept the earlier 0.3 s, another 0.9 s would run past the 1 s clip and this would
    // fail.
    mixer.Advance(0.9);
    EXPECT_TRUE(mixer.IsPlaying(s)) << "the full clip length is available again";
}

TEST(AudioMixer, SilentSourceStillPlaysAndMovesOn) {
    AudioMixer mixer;
    // With both gains at zero nothing can be heard, yet the clock must run on, as game code may
    // wait for the sound to finish.
    mixer.SetMasterVolume(0);
    AudioSourceId s = mixer.CreateSource();
    mixer.SetClip(s, Constant(0.5f));
    mixer.SetVolume(s, 0);
    mixer.Play(s);
    mixer.Advance(0.3);
    EXPECT_TRUE(mixer.IsPlaying(s));
    EXPECT_NEAR(mixer.time(s), 0.3f, 1e-6);
    mixer.Advance(0.2);
    EXPECT_FALSE(mixer.IsPlaying(s));
}

TEST(AudioMixer, ChangingTheClipStopsAndMissingClipNeverPlays) {
    AudioMixer mixer;
    AudioSourceId s = mixer.CreateSource();
    mixer.Play(s);
    EXPECT_FALSE(mixer.IsPlaying(s));
    // A clip without samples has no length to play, so Play is refused just as it is with no clip
    // at all.
    mixer.SetClip(s, MakeAudioClip("empty", {}));
    mixer.Play(s);
    EXPECT_FALSE(mixer.IsPlaying(s));

    mixer.SetClip(s, Constant(1.0f));
    mixer.Play(s);
    mixer.Advance(0.5);
    // The new clip has the same length and content, but setting it still stops the source and
    // rewinds it.
    mixer.SetClip(s, Constant(1.0f));
    EXPECT_FALSE(mixer.IsPlaying(s));
    EXPECT_FLOAT_EQ(mixer.time(s), 0.0f);
}

TEST(AudioMixer, ManySourcesKeepTheirOwnTimeAndStaleHandlesAreHarmless) {
    AudioMixer mixer;
    AudioClipPtr clip = Constant(1.0f);
    std::vector<AudioSourceId> ids;
    for (int i = 0; i < 300; ++i) {
        AudioSourceId s = mixer.CreateSource();
        mixer.SetClip(s, clip);
        mixer.SetPitch(s, 0.5f + (i % 4) * 0.5f);  // 0.5, 1, 1.5, 2
        mixer.Play(s);
        ids.push_back(s);
    }
    EXPECT_EQ(mixer.sourceCount(), 300u);
    mixer.Advance(0.6);
    for (int i = 0; i < 300; ++i) {
        float pitch = 0.5f + (i % 4) * 0.5f;
        // After 0.6 s the pitches 0.5, 1 and 1.5 have used 0.3, 0.6 and 0.9 s of the clip. Pitch 2
        // would need 1.2 s, so those sources have finished.
        EXPECT_EQ(mixer.IsPlaying(ids[i]), 0.6f * pitch < 1.0f) << i;
    }

    // Even indices have pitch 0.5 or 1.5 and are still playing when destroyed. ids[1], at pitch 1,
    // stays behind at 0.6 s.
    for (int i = 0; i < 300; i += 2) mixer.DestroySource(ids[i]);
    EXPECT_EQ(mixer.sourceCount(), 150u);
    AudioSourceId fresh = mixer.CreateSource();  // takes a freed slot
    mixer.SetClip(fresh, clip);
    mixer.Play(fresh);
    bool slotReused = false;
    for (int i = 0; i < 300; i += 2) {
        // One stale handle now names the same slot as the new source, so the slot alone cannot
        // decide whether a handle is still valid.
        slotReused |= ids[i].slot == fresh.slot;
        mixer.Stop(ids[i]);  // stale handles must not reach the new source
        mixer.SetClip(ids[i], nullptr);
        EXPECT_FALSE(mixer.Exists(ids[i]));
    }
    EXPECT_TRUE(slotReused);
    EXPECT_TRUE(mixer.IsPlaying(fresh));
    EXPECT_TRUE(mixer.IsPlaying(ids[1])) << "the survivors are untouched";
    EXPECT_NEAR(mixer.time(ids[1]), 0.6f, 1e-5);
    EXPECT_EQ(mixer.sourceCount(), 151u);
}

TEST(AudioMixer, RendersVolumePitchAndChannels) {
    AudioMixer mixer;
    mixer.SetMasterVolume(0.5f);
    AudioSourceId mono = mixer.CreateSource();
    mixer.SetClip(mono, Constant(0.01f, 0.5f));  // 441 frames
    mixer.SetVolume(mono, 0.8f);
    mixer.SetPitch(mono, 2.0f);
    mixer.Play(mono);
    // At two clip frames per output frame, 441 frames last about 221. Index 200 is therefore still
    // inside the clip and 230 is past it.
    std::vector<float> out = Render(mixer, 400);
    EXPECT_EQ(out[0], 0.0f) << "a sound fades in over its first millisecond";
    EXPECT_NEAR(out[2 * 100], 0.2f, 1e-5);  // 0.5 × 0.8 × 0.5
    EXPECT_NEAR(out[2 * 100 + 1], 0.2f, 1e-5) << "mono feeds both sides";
    EXPECT_NEAR(out[2 * 200], 0.2f, 1e-5);
    EXPECT_EQ(out[2 * 230], 0.0f) << "at pitch 2 the clip is used up in half the frames";

    AudioSourceId stereo = mixer.CreateSource();
    mixer.SetClip(stereo, Constant(1.0f, 0.5f, 2));
    mixer.Play(stereo);
    // The mono source has ended and adds nothing, so the level is 0.5 × the master's 0.5. Frame 60
    // lies beyond the fade-in of about 44 frames.
    out = Render(mixer, 64);
    EXPECT_NEAR(out[2 * 60], 0.25f, 1e-5);
    EXPECT_NEAR(out[2 * 60 + 1], -0.25f, 1e-5);

    mixer.Stop(stereo);  // fades out in a few milliseconds rather than clicking
    // The stopped source is still mixed while it fades, so the first sample is not yet zero, but
    // the last one is.
    out = Render(mixer, 512);
    EXPECT_GT(std::fabs(out[0]), 0.0f);
    EXPECT_EQ(out[2 * 511], 0.0f);
}

TEST(AudioMixer, LoudMixIsLimitedNotWrapped) {
    AudioMixer mixer;
    for (int i = 0; i < 8; ++i) {
        AudioSourceId s = mixer.CreateSource();
        // Eight clips at 0.9 sum to 7.2, far over full scale, and the result has to land between
        // 0.9 and 1.
        mixer.SetClip(s, Constant(0.1f, 0.9f));
        mixer.Play(s);
    }
    std::vector<float> out = Render(mixer, 256);
    out.erase(out.begin(), out.begin() + 2 * 64);  // past the fade-in
    for (float v : out) {
        EXPECT_LE(v, 1.0f);
        EXPECT_GT(v, 0.9f);
    }
}

TEST(AudioMixer, DummyDriverFallsBackToVirtualPlayback) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::internal::CaptureStderr();
    AudioMixer mixer(AudioOutput::Device);
    std::string err = testing::internal::GetCapturedStderr();
    // Restores the environment straight after construction so that later tests see what they
    // started with. A variable that was unset becomes unset again, not empty.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");

    EXPECT_FALSE(mixer.hasDevice());
    EXPECT_NE(err.find("audio:"), std::string::npos);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    AudioSourceId s = mixer.CreateSource();
    mixer.SetClip(s, Constant(0.5f));
    mixer.Play(s);
    mixer.Advance(0.25);
    EXPECT_TRUE(mixer.IsPlaying(s));
    mixer.Advance(0.25);
    EXPECT_FALSE(mixer.IsPlaying(s));
}

TEST(AudioMixer, DeviceThreadRendersWhileTheGameChangesSources) {
    // What the SDL callback does, on its own thread, against main-thread edits.
    AudioMixer mixer;
    AudioClipPtr clip = Constant(0.05f);
    // Atomic because the device thread polls it while this thread writes it; a plain bool would be
    // a data race.
    std::atomic<bool> done{false};
    std::thread device([&] {
        std::vector<float> out(512 * 2);
        while (!done) mixer.Render(out.data(), 512);
    });
    std::vector<AudioSourceId> ids;
    for (int i = 0; i < 2000; ++i) {
        AudioSourceId s = mixer.CreateSource();
        mixer.SetClip(s, clip);
        mixer.SetPitch(s, 1.0f + (i % 3));
        mixer.Play(s);
        ids.push_back(s);
        // The 25th source pushes out the oldest, so 24 remain after each pass. A source lives
        // through 24 calls to Advance, 0.096 s, which is longer than its 0.05 s clip, so finished
        // sources get destroyed too.
        if (ids.size() > 24) {
            mixer.DestroySource(ids.front());
            ids.erase(ids.begin());
        }
        mixer.Advance(0.004);
    }
    done = true;
    // The flag has to be set first or the join would not return, and the thread must end before
    // the mixer it uses goes out of scope.
    device.join();
    EXPECT_EQ(mixer.sourceCount(), 24u);
}

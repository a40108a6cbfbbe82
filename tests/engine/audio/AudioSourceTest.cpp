/*
 * Checks the AudioSource component inside a World, where stepping the world moves playback on
 * instead of direct calls to the mixer. The AudioWorld fixture adds the AudioSystem before it
 * makes a source; the last test leaves the system out and expects Play to have no effect.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

using namespace qv;

namespace {
AudioClipPtr HalfSecond() {
    return MakeAudioClip("half", std::vector<float>(22050, 0.1f));
}

struct AudioWorld : ::testing::Test {
    World world;
    // Must stay below world, since members are initialised in the order of declaration and this
    // one calls into it.
    AudioSystem& audio = world.AddSystem<AudioSystem>();
    AudioSource* MakeSource(const char* name = "speaker") {
        AudioSource* s = world.CreateObject(name)->AddComponent<AudioSource>();
        s->SetClip(HalfSecond());
        return s;
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
};
}  // namespace

TEST_F(AudioWorld, PlaysForTheClipLengthOfRealFrameTime) {
    AudioSource* s = MakeSource();
    s->SetPitch(2);
    s->Play();
    world.time().timeScale = 0;  // a paused game still hears its sounds out
    // Two steps of 0.1 s at pitch 2 reach 0.4 s of the 0.5 s clip, and the third passes its end.
    Frames(2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.4f, 1e-5);
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioWorld, DeactivatingStopsAndInactiveSourcesDoNotPlay) {
    AudioSource* s = MakeSource();
    s->SetLoop(true);
    s->Play();
    Frames(1);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->gameObject()->SetActive(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioWorld, CopiesGetTheirOwnVoiceAndDestroyedOnesGiveItBack) {
    AudioSource* a = MakeSource();
    a->SetVolume(0.25f);
    a->Play();
    AudioSource* b = Instantiate(a);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->volume(), 0.25f);
    EXPECT_FALSE(b->isPlaying()) << "a copy does not inherit the sound in progress";
    b->Play();
    // Brings the copy to 0.3 s, still short of its end, so stopping the original is what the next
    // check isolates.
    Frames(3);
    a->Stop();
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(audio.mixer().sourceCount(), 2u);
    world.Destroy(b->gameObject());
    Frames(1);
    EXPECT_EQ(audio.mixer().sourceCount(), 1u);
}

TEST(AudioSourceWithoutSystem, StaysSilent) {
    World world;
    AudioSource* s = world.CreateObject("speaker")->AddComponent<AudioSource>();
    s->SetClip(HalfSecond());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

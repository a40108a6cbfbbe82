/*
 * Exercises how Modules plays sounds: short effects through a shared pool of sources, with a
 * rising pitch for coins, and looping music on a given object. The hub is static, so it is reset
 * before and after each test. Most tests set the world clock directly, which moves the coin timing
 * without advancing playback; stepping the world is what lets sounds end.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "game/state/Modules.h"

namespace qv {
namespace {

using M = Modules;

// A world with a two-source effect pool and one-second clips.
class SoundPoolTest : public ::testing::Test {
protected:
    // The reset comes first because the sources are then added to the hub's pool; done later, it
    // would disturb that setup. The local list keeps the same pointers for the checks.
    void SetUp() override {
        M::InitDefaults();
        world.AddSystem<AudioSystem>();
        for (const char* name : {"Fx0", "Fx1"}) {
            AudioSource* s = world.CreateObject(name)->AddComponent<AudioSource>();
            pool.push_back(s);
            M::audioSource.push_back(s);
        }
        coin = MakeAudioClip("coin", std::vector<float>(44100, 0.0f));
        jump = MakeAudioClip("jump", std::vector<float>(44100, 0.0f));
    }
    void TearDown() override { M::InitDefaults(); }

    // Sets the time without stepping, so a sound that has started remains playing however far the
    // clock jumps.
    void At(double seconds) { world.time().time = seconds; }
    // Lets every playing sound finish.
    void Drain() {
        // This is 1.6 seconds. A one-second clip at the lowest coin pitch, 0.75, needs about 1.33,
        // so it ends in time too.
        for (int i = 0; i < 80; ++i) world.Step(0.02f);
    }

    World world;
    std::vector<AudioSource*> pool;
    AudioClipPtr coin, jump;
};

TEST_F(SoundPoolTest, CoinStreakRisesToItsCeilingAndRestartsAfterAPause) {
    // The pitch climbs by 0.04 for each coin, from 0.75 up to 0.95, and the seventh coin stays
    // there.
    const float expected[] = {0.75f, 0.79f, 0.83f, 0.87f, 0.91f, 0.95f, 0.95f};
    double t = 10.0;
    for (float pitch : expected) {
        At(t);
        M::PlayAudioClipFree(coin, true);
        EXPECT_NEAR(M::pitchCoin, pitch, 1e-5f) << "at " << t;
        t += 0.2;
    }
    // Playback has not advanced, so both sources are busy after two coins and later ones take over
    // the first source. It therefore carries the pitch of the last coin.
    EXPECT_NEAR(pool[0]->pitch(), 0.95f, 1e-5f);
    // The loop has already added 0.2 past the last coin, so taking it off puts this coin exactly
    // half a second after that one, enough to restart the streak.
    At(t - 0.2 + 0.5);
    M::PlayAudioClipFree(coin, true);
    EXPECT_NEAR(M::pitchCoin, 0.75f, 1e-5f);
}

TEST_F(SoundPoolTest, CoinsCloserThanATenthAreDropped) {
    At(5.0);
    M::PlayAudioClipFree(coin, true);
    At(5.05);
    M::PlayAudioClipFree(coin, true);
    // An accepted second coin would have raised the pitch to 0.79 and occupied the second source.
    EXPECT_NEAR(M::pitchCoin, 0.75f, 1e-5f);
    EXPECT_TRUE(pool[0]->isPlaying());
    EXPECT_FALSE(pool[1]->isPlaying());
    // Other sounds are never gated.
    M::PlayAudioClipFree(jump, false);
    EXPECT_EQ(pool[1]->clip(), jump);
    EXPECT_FLOAT_EQ(pool[1]->pitch(), 1.0f);
}

TEST_F(SoundPoolTest, EffectsOffTouchNothing) {
    M::volumeAction = 0;
    At(5.0);
    M::PlayAudioClipFree(coin, true);
    M::PlayAudioClipFree(jump, false);
    // These are the values left by InitDefaults. A coin that got through would have restarted the
    // pitch at 0.75.
    EXPECT_FLOAT_EQ(M::pitchCoin, 0.95f);
    EXPECT_FLOAT_EQ(M::oldTime, 0);
    for (AudioSource* s : pool) {
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->clip(), nullptr);
    }
    M::volumeAction = 1;
    // With effects on again, a null clip must still leave the source as it was.
    M::PlayAudioClipFree(nullptr, false);
    EXPECT_EQ(pool[0]->clip(), nullptr);
}

TEST_F(SoundPoolTest, BusyPoolStealsItsFirstSource) {
    At(1.0);
    M::PlayAudioClipFree(jump, false);
    M::PlayAudioClipFree(jump, false);
    EXPECT_TRUE(pool[0]->isPlaying());
    EXPECT_TRUE(pool[1]->isPlaying());
    // The jumps started at 1.0 and last a second, but only the clock moves here, so both sources
    // still count as busy.
    At(2.0);
    M::PlayAudioClipFree(coin, true);
    EXPECT_EQ(pool[0]->clip(), coin);
    EXPECT_NEAR(pool[0]->pitch(), 0.75f, 1e-5f);
    EXPECT_EQ(pool[1]->clip(), jump);

    // Once the sounds have ended the first source is idle again.
    Drain();
    M::PlayAudioClipFree(jump, false);
    EXPECT_EQ(pool[0]->clip(), jump);
    // The source last played a coin at 0.75, so an ordinary sound has to set the pitch back to 1.
    EXPECT_FLOAT_EQ(pool[0]->pitch(), 1.0f);
    EXPECT_FALSE(pool[1]->isPlaying());
}

TEST_F(SoundPoolTest, EmptyPoolStillMovesTheCoinPitch) {
    M::audioSource.clear();
    At(3.0);
    M::PlayAudioClipFree(coin, true);
    At(3.05);
    M::PlayAudioClipFree(coin, true);
    // Nothing played, so the gate did not close.
    EXPECT_NEAR(M::pitchCoin, 0.79f, 1e-5f);
    // The gate's time is still zero, yet the pitch rose instead of restarting, so the pause that
    // ends a streak is not measured from this field.
    EXPECT_FLOAT_EQ(M::oldTimePlayCoin, 0);
}

TEST_F(SoundPoolTest, LoopingMusicFollowsTheMusicSetting) {
    GameObject* camera = world.CreateObject("MainCamera");
    M::volumeBackground = 0;
    // The camera has no source yet, so the call has to add one. Muted music still plays at volume
    // zero.
    M::PlayAudioClipLoop(jump, &camera->transform());
    AudioSource* music = camera->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);

    M::volumeBackground = 1;
    M::PlayAudioClipLoop(coin, &camera->transform());
    std::vector<AudioSource*> sources;
    camera->GetComponents(sources);
    // The second call must reuse that source and swap its clip; a second one would leave two
    // pieces of music playing together.
    EXPECT_EQ(sources.size(), 1u);
    EXPECT_EQ(music->clip(), coin);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace
}  // namespace qv

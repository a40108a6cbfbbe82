/*
 * Checks the synthesised sounds by measuring their samples. The bank is built once for the suite
 * and shared by the tests, which look clips up through Clip and leave them unchanged; the last
 * test builds a second bank to compare with it. Effects are held to mono and music to stereo, and
 * the loops get tests of their own for length, seam and panning.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/audio/Music.h"
#include "content/audio/SoundBank.h"

using namespace qv;

namespace {
// Every clip the game names, by its `Modules` field, plus the coin and the horn.
const char* const kEffects[] = {
    "audioButton",      "audioTapPlay",    "audioOpenBox",   "audioSwipeMove",   "audioSwipeUp",
    "audioSwipeDown",   "audioUpSkis",     "audioCollider",  "audioColliderDie", "audioSurprise",
    "audioShowMessage", "audioRocket",     "audioCable",     "audioTrapoline",   "audioBrokenGlass",
    "audioParReborn",   "audioParColSkis", "audioBonusText", "audioEatBonusBox", "audioPoStart",
    "audioPoNear",      "audioPoFar",      "coin",           "audioHorn",
};
const char* const kMusic[] = {"audioBackgrond", "audioRoadBonus"};

class SoundBankTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bank_ = new SoundBank(BuildSoundBank()); }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    // Gives null both for a missing name and for an entry without a clip. It uses find because
    // operator[] would insert the missing name and so change the size that a test counts.
    static const AudioClip* Clip(const std::string& name) {
        auto it = bank_->find(name);
        return it == bank_->end() || !it->second ? nullptr : it->second.get();
    }
    static SoundBank* bank_;
};
SoundBank* SoundBankTest::bank_ = nullptr;

struct Level {
    float peak = 0, rms = 0;
    bool finite = true;
};
Level Measure(const AudioClip& c) {
    Level l;
    double sum = 0;
    for (float s : c.samples()) {
        // Needed beside the peak: std::max keeps its first argument when the second is NaN, so a
        // NaN sample would leave no trace in l.peak.
        if (!std::isfinite(s)) l.finite = false;
        l.peak = std::max(l.peak, std::fabs(s));
        sum += double(s) * s;
    }
    l.rms = c.samples().empty() ? 0 : float(std::sqrt(sum / c.samples().size()));
    return l;
}
}  // namespace

TEST_F(SoundBankTest, EveryNamedSoundIsThereAudibleAndUnclipped) {
    // Catches extra clips too: a sound added to the bank must also be added to one of the two
    // lists above.
    EXPECT_EQ(bank_->size(), std::size(kEffects) + std::size(kMusic));
    auto check = [](const char* name, int channels, float minSeconds, float maxSeconds) {
        SCOPED_TRACE(name);
        const AudioClip* c = Clip(name);
        // Leaves only this lambda, so the remaining names are still checked.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name(), name);
        EXPECT_EQ(c->sampleRate(), 44100);
        EXPECT_EQ(c->channels(), channels);
        EXPECT_GE(c->length(), minSeconds);
        EXPECT_LE(c->length(), maxSeconds);
        Level l = Measure(*c);
        EXPECT_TRUE(l.finite);
        EXPECT_LT(l.peak, 0.99f) << "no clipping";
        EXPECT_GT(l.peak, 0.3f) << "loud enough to hear";
        EXPECT_GT(l.rms, 0.03f) << "more than a click";
        // An effect starts and ends at rest: no click either way. (A loop
        // instead joins its end to its start; see below.)
        if (channels == 1) {
            EXPECT_LT(std::fabs(c->samples().front()), 0.01f);
            EXPECT_LT(std::fabs(c->samples().back()), 0.01f);
        }
    };
    for (const char* name : kEffects) check(name, 1, 0.05f, 3.0f);
    for (const char* name : kMusic) check(name, 2, 8.0f, 60.0f);
}

TEST_F(SoundBankTest, MusicLoopsAreWholeBarsAndJoinWithoutAJump) {
    struct Loop {
        const char* name;
        double bpm;
        int bars;
    };
    for (Loop loop : {Loop{"audioBackgrond", sound::kThemeBpm, sound::kThemeBars},
                      Loop{"audioRoadBonus", sound::kBonusBpm, sound::kBonusBars}}) {
        SCOPED_TRACE(loop.name);
        const AudioClip* c = Clip(loop.name);
        ASSERT_NE(c, nullptr);
        EXPECT_GE(loop.bars, 8);
        EXPECT_LE(loop.bars, 16);
        // Four beats to a bar and 60 / bpm seconds to a beat: 8 bars at 120 bpm would last 16 s.
        // The tolerance is one frame, since a clip cannot end between two frames.
        EXPECT_NEAR(c->lengthSeconds(), loop.bars * 4 * 60.0 / loop.bpm, 1.0 / 44100);
        // The jump from the last frame to the first is no bigger than the
        // biggest step anywhere else in the tune.
        float biggest = 0;
        // Steps are taken within channel 0, frame to frame; neighbouring raw samples would belong
        // to different channels.
        for (size_t f = 1; f < c->frames(); ++f)
            biggest = std::max(biggest, std::fabs(c->Sample(f, 0) - c->Sample(f - 1, 0)));
        float seam = std::fabs(c->Sample(0, 0) - c->Sample(c->frames() - 1, 0));
        EXPECT_LE(seam, biggest);
    }
}

TEST_F(SoundBankTest, MusicIsInStereoAndTheTwoTunesDiffer) {
    const AudioClip* run = Clip("audioBackgrond");
    const AudioClip* bonus = Clip("audioRoadBonus");
    ASSERT_TRUE(run && bonus);
    double sideEnergy = 0;
    // Every seventh frame is enough for an average, and the sum is divided by the same share of
    // the frames below.
    for (size_t f = 0; f < run->frames(); f += 7)
        sideEnergy += std::fabs(run->Sample(f, 0) - run->Sample(f, 1));
    EXPECT_GT(sideEnergy / (run->frames() / 7), 1e-3) << "parts are panned, not all in the centre";
    EXPECT_GT(std::fabs(run->length() - bonus->length()), 1.0f);
}

TEST_F(SoundBankTest, BuildingAgainGivesTheSameSamples) {
    SoundBank again = BuildSoundBank();
    for (const auto& [name, clip] : *bank_) {
        // Stops the test on a missing name, because at() on the next line would throw.
        ASSERT_TRUE(again.count(name)) << name;
        // Compared exactly, without a tolerance, so anything random in the synthesis has to repeat
        // itself from one build to the next.
        EXPECT_TRUE(again.at(name)->samples() == clip->samples()) << name;
    }
}

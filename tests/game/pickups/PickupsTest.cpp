// Touching pickups and what they count; the magnets that pull coins; tokens
// and letters; the pooled effects and the "+N" popup.
#include "engine/core/World.h"
#include "game/effects/PlayParticle.h"
#include "game/hero/MagnetController.h"
#include "game/hero/MoveToMagnet.h"
#include "game/pickups/PickupFixture.h"

namespace qv::test {
namespace {

// Adds a way to hear the coin chime to the pickup fixture; the tests below otherwise read counters
// and object states.
class Pickups : public PickupTest {
protected:
    // The pitch of the sound pool's player that took the coin chime (this
    // world has no mixer, so the first player takes every sound).
    float LastCoinPitch() const {
        // Compares clip pointers, so another sound with similar samples would not match.
        for (const Ref<AudioSource>& s : Modules::audioSource)
            if (s && s->clip() == chime) return s->pitch();
        // Zero means that no player holds the chime. A coin that made no sound then breaks the
        // rule that pitches climb.
        return 0;
    }
};

TEST_F(Pickups, CoinsCountOnTheHudAndTheirChimeRisesAlongARow) {
    std::vector<float> pitches;
    for (int i = 0; i < 4; ++i) {
        // Placed 20 or more units ahead, well away from the hero, so that the direct Touch call is
        // what takes the coin.
        ItemInformation* coin = Item(TypeItems::coin, {0, 1, 20.0f + i});
        Touch(coin);
        EXPECT_FALSE(coin->gameObject()->activeSelf());
        EXPECT_FALSE(coin->startNow);
        pitches.push_back(LastCoinPitch());
        Frames(9);  // 0.15 s apart, as a row of coins passes
    }
    EXPECT_EQ(Modules::coinPlayer, 4);
    EXPECT_EQ(coinText->text, "4");
    // The first coin of a row starts at the lowest pitch, and each later one must be strictly
    // higher, so a chime that resets or stays level within 0.15 s fails.
    EXPECT_FLOAT_EQ(pitches[0], Modules::minPitchCoin);
    for (size_t i = 1; i < pitches.size(); ++i) EXPECT_GT(pitches[i], pitches[i - 1]);
}

TEST_F(Pickups, ACoinNotShownOrAlreadyPulledIsNotTakenByTouch) {
    ItemInformation* hidden = Item(TypeItems::coin, {0, 1, 20});
    // The object stays active and only its visible child is off; that alone must stop the coin
    // from being taken.
    hidden->meshShow->SetActive(false);
    Touch(hidden);
    EXPECT_EQ(Modules::coinPlayer, 0);
    EXPECT_TRUE(hidden->gameObject()->activeSelf());

    GameObject* segment = world.CreateObject("Segment");
    ItemInformation* pulled = Item(TypeItems::coin, {4, 1, 8});
    // The segment is the coin's home. The parent is checked three times over: set here, gone
    // during the pull, and back after the coin is counted.
    pulled->transform().SetParent(&segment->transform(), true);
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    Frames(3);
    ASSERT_NE(pulled->GetComponent<MoveToMagnet>(), nullptr);
    EXPECT_EQ(pulled->transform().parent(), nullptr);
    // A coin already flying to the magnet must ignore the touch, or it would count here and once
    // more on arrival.
    Touch(pulled);
    EXPECT_EQ(Modules::coinPlayer, 0);
    // It counts once, when it reaches the magnet, and goes home switched off.
    ASSERT_GT(Until([] { return Modules::coinPlayer > 0; }), 0);
    // Two more frames give a second count the chance to show before the total is checked.
    Frames(2);
    EXPECT_EQ(Modules::coinPlayer, 1);
    EXPECT_FALSE(pulled->gameObject()->activeSelf());
    EXPECT_EQ(pulled->transform().parent(), &segment->transform());
    EXPECT_TRUE(pulled->GetComponent<Collider>()->enabled());
    EXPECT_EQ(pulled->GetComponent<MoveToMagnet>(), nullptr);
}

TEST_F(Pickups, TheMagnetPullsEveryShownCoinInItsRadius) {
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    std::vector<ItemInformation*> near;
    // Left, right, and above and behind: roughly 5.9, 7.9 and 5 units from the origin, so the pull
    // must work in all directions and not only ahead. The far coin is 30 away, while the hidden
    // one, at about 5.5, is near enough and is left out only because it is not shown.
    for (Vector3 at : {Vector3{-5, 1, 3}, Vector3{5, 1, 6}, Vector3{0, 4, -3}})
        near.push_back(Item(TypeItems::coin, at));
    ItemInformation* far = Item(TypeItems::coin, {0, 1, 30});
    ItemInformation* hidden = Item(TypeItems::coin, {5, 1, 2});
    hidden->meshShow->SetActive(false);
    // The result is not checked here. The count after 30 more frames catches both a coin that
    // never arrived and one too many.
    Until([] { return Modules::coinPlayer == 3; }, 120);
    Frames(30);
    EXPECT_EQ(Modules::coinPlayer, 3);
    for (ItemInformation* coin : near) EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_TRUE(far->gameObject()->activeSelf());
    EXPECT_EQ(hidden->GetComponent<MoveToMagnet>(), nullptr);
}

TEST_F(Pickups, ACoinInFlightWhenTheMagnetGoesReturnsToItsSegmentUncounted) {
    GameObject* segment = world.CreateObject("Segment");
    ItemInformation* coin = Item(TypeItems::coin, {5, 1, 9});
    coin->transform().SetParent(&segment->transform(), true);
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    Frames(2);
    ASSERT_NE(coin->GetComponent<MoveToMagnet>(), nullptr);
    // Ends the power-up while the coin is still on its way, before it has counted.
    hero->RemoveMagnetItem(true);
    Frames(3);
    EXPECT_EQ(Modules::coinPlayer, 0);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_EQ(coin->transform().parent(), &segment->transform());
    EXPECT_TRUE(coin->GetComponent<Collider>()->enabled());
    EXPECT_EQ(coin->GetComponent<MoveToMagnet>(), nullptr);
    // The coin must go back without any turn of its own, as well as to its old parent.
    EXPECT_EQ(coin->transform().localRotation(), Quaternion::identity());

    // The game ends while another flies: the same clean-up.
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    // This coin never had a segment, so the clean-up must also cope with a coin that has no parent
    // to return to.
    ItemInformation* other = Item(TypeItems::coin, {5, 1, 9});
    Frames(2);
    ASSERT_NE(other->GetComponent<MoveToMagnet>(), nullptr);
    Modules::statusGame = StatusGame::over;
    Frames(2);
    EXPECT_FALSE(other->gameObject()->activeSelf());
    EXPECT_EQ(Modules::coinPlayer, 0);
}

// Each of the three coins that must stay breaks one condition: z = 2 is still ahead, x = 5 is
// another lane, and y = 3 is over the hero. The one that counts is behind, below and only 0.3 off
// the lane's middle.
TEST_F(Pickups, TheSneakersCatchOnlyTheCoinsJumpedOverInTheOwnLane) {
    hero->RunFunctionItem(TypeItems::sneaker, 0, false);
    Frames(2);
    ASSERT_EQ(Worn("ShoeLeft"), 1);
    ItemInformation* passedBelow = Item(TypeItems::coin, {0.3f, -0.4f, -1.5f});
    ItemInformation* ahead = Item(TypeItems::coin, {0, -0.4f, 2});
    ItemInformation* otherLane = Item(TypeItems::coin, {5, -0.4f, -1.5f});
    ItemInformation* above = Item(TypeItems::coin, {0, 3, -1.5f});
    Frames(15);
    EXPECT_EQ(Modules::coinPlayer, 1);
    EXPECT_FALSE(passedBelow->gameObject()->activeSelf());
    for (ItemInformation* coin : {ahead, otherLane, above}) {
        EXPECT_TRUE(coin->gameObject()->activeSelf()) << coin->transform().position().x;
        EXPECT_EQ(coin->GetComponent<MoveToMagnet>(), nullptr) << coin->transform().position().x;
    }

    // While the magnet power-up runs, the sneakers leave the coins to it.
    Modules::useMagnet = true;
    // Lies where the sneakers would otherwise catch it. Only the flag was set and no magnet was
    // started, so any pull seen here could come only from the sneakers.
    ItemInformation* next = Item(TypeItems::coin, {0, -0.4f, -2});
    Frames(15);
    EXPECT_EQ(next->GetComponent<MoveToMagnet>(), nullptr);
}

// Each total starts two below its cap and receives four pickups, so two are added and two are
// dropped: 5 + 4 would be 9, but the score boosters stop at 7.
TEST_F(Pickups, InventoryItemsAreCountedUpToTheirCaps) {
    struct Case {
        TypeItems kind;
        int* total;
        int start, cap;
    };
    const Case cases[] = {
        {TypeItems::scoreBooster, &Modules::totalScoreBooster, 5, 7},
        {TypeItems::headStart, &Modules::totalHeadStart, 8, 10},
        {TypeItems::hoverboard, &Modules::totalSkis, 9997, 9999},
    };
    for (const Case& c : cases) {
        *c.total = c.start;
        for (int i = 0; i < 4; ++i) hero->RunFunctionItem(c.kind, 0, false);
        EXPECT_EQ(*c.total, c.cap) << static_cast<int>(c.kind);
    }
    Modules::totalKey = 0;
    hero->RunFunctionItem(TypeItems::key, 0, false);
    hero->RunFunctionItem(TypeItems::mysteryBox, 0, false);
    EXPECT_EQ(Modules::totalKey, 1);
    EXPECT_EQ(Modules::totalMysteryBox, 1);
    // A booster from the inventory goes on the multiplier, not back in the bag.
    hero->RunFunctionItem(TypeItems::scoreBooster, 0, true);
    EXPECT_EQ(Modules::totalScoreBooster, 7);
    // The multiplier goes from 1 to 2. No frames run in this test, so no popup can have timed out,
    // and the single "+1" also shows that the four boosters put in the bag raised none.
    EXPECT_EQ(Modules::xPointPlayer, 2);
    EXPECT_EQ(Popups(), std::vector<std::string>{"+1"});
}

// A letter counts only if it is the next one needed. U before R is ignored, a second R adds
// nothing, and the last letter pays the bonus and closes the challenge.
TEST_F(Pickups, ChallengeLettersCountOnlyInOrder) {
    Modules::dataChallengeUse = "C01;2024;RUN;0;300,800";
    Modules::listTextRequire = {"R", "U", "N"};
    Modules::totalBonusChallenge = 500;
    Modules::totalCoin = 0;
    GameObject* panel = world.CreateObject("PanelChallenge");
    // Starts hidden, so finding it active later shows that collecting a letter opened it.
    panel->SetActive(false);
    Modules::panelChallenge = panel;
    // Makes a fresh token for each touch, because a token that was taken cannot be used again. The
    // index is the letter's place in the word, counted from 0.
    auto letter = [&](const char* value, int index) {
        ItemInformation* token = Item(TypeItems::challenge, {0, 1, 20});
        token->valueText = value;
        token->indexText = index;
        Touch(token);
    };
    letter("U", 1);
    EXPECT_TRUE(Modules::listTextColect.empty());
    letter("R", 0);
    letter("R", 0);
    EXPECT_EQ(Modules::listTextColect, std::vector<std::string>{"R"});
    EXPECT_TRUE(panel->activeSelf());
    // 130 frames are about 2.17 s, just past the 2 s for which the panel shows.
    Frames(130);
    EXPECT_FALSE(panel->activeSelf());  // shown for 2 s
    letter("U", 1);
    letter("N", 2);
    EXPECT_EQ(Modules::listTextColect, (std::vector<std::string>{"R", "U", "N"}));
    EXPECT_TRUE(Modules::dataChallengeUse.empty());
    // The finished challenge moves over whole, and the emptied dataChallengeUse marks that none is
    // running.
    EXPECT_EQ(Modules::dataChallengeOld, "C01;2024;RUN;0;300,800");
    EXPECT_EQ(Modules::totalCoin, 500);
    // No frames have run since the last two letters, so completion itself must leave the panel
    // closed instead of waiting for its timer.
    EXPECT_FALSE(panel->activeSelf());
}

// Three tokens are needed. Two only raise the count and leave the mission text untouched; the
// third moves that text to dataMissionsOld and pays the reward, which with these settings is two
// keys.
TEST_F(Pickups, MissionTokensCompleteTheMissionOnTheLastPickup) {
    Modules::dataMissionsUse = "M01;2024;0;3;1;2";
    Modules::totalItemMissions = 3;
    Modules::indexBonusMissions = 1;
    Modules::totalBonusMissions = 2;
    Modules::totalKey = 0;
    for (int i = 0; i < 2; ++i) hero->RunFunctionItem(TypeItems::missions, 0, false);
    EXPECT_EQ(Modules::runItemMissions, 2);
    EXPECT_EQ(Modules::dataMissionsUse, "M01;2024;0;3;1;2");
    hero->RunFunctionItem(TypeItems::missions, 0, false);
    EXPECT_TRUE(Modules::dataMissionsUse.empty());
    EXPECT_EQ(Modules::dataMissionsOld, "M01;2024;0;3;1;2");
    EXPECT_EQ(Modules::totalKey, 2);
    // Tokens left on the track after the completion count for nothing.
    hero->RunFunctionItem(TypeItems::missions, 0, false);
    // Still 2 and not 4: once dataMissionsUse is empty, a further token must not pay again.
    EXPECT_EQ(Modules::totalKey, 2);
}

TEST_F(Pickups, TheTrampolineStaysUnderTheHeroAndMarkersOnlySwitchTheHeadStart) {
    ItemInformation* trampoline = Item(TypeItems::trampoline, {-4.6f, 0, 1.5f});
    Touch(trampoline);
    EXPECT_TRUE(trampoline->gameObject()->activeSelf());
    EXPECT_FALSE(trampoline->startNow);
    EXPECT_TRUE(Modules::useJumper);
    // The hero ends at x = -5, not at the item's -4.6, and keeps z = 0 instead of moving to 1.5. A
    // trampoline sets the lane without pulling the hero onto itself.
    EXPECT_EQ(Position(), (Vector3{-5, 0, 0}));

    ItemInformation* entry = Item(TypeItems::startTunner, {0, 1, 20});
    Touch(entry);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    EXPECT_TRUE(entry->gameObject()->activeSelf());
    // Unlike the trampoline, which is spent but stays visible, a marker is not used up at all: it
    // only changes allowUseHoverbike.
    EXPECT_TRUE(entry->startNow);
    Touch(Item(TypeItems::endTunner, {0, 1, 20}));
    EXPECT_TRUE(Modules::allowUseHoverbike);

    // Outside play nothing is taken.
    Modules::statusGame = StatusGame::over;
    ItemInformation* key = Item(TypeItems::key, {0, 1, 20});
    // Read first because this test does not set the key total; only a change would matter.
    const int keys = Modules::totalKey;
    Touch(key);
    EXPECT_EQ(Modules::totalKey, keys);
    EXPECT_TRUE(key->gameObject()->activeSelf());
}

TEST_F(Pickups, PooledEffectsPlayWhileOneIsFreeAndThePopupGoesAway) {
    HighItemsController* sky = HighItemsController::Find();
    ASSERT_NE(sky, nullptr);
    // This local count hides the fixture's member of the same name for the rest of the test.
    const size_t pool = sky->listParEatItems.size();
    // One call for each effect in the pool, so all of them must be playing at once. These
    // positions have y = 2 and can't be mistaken for the (9, 9, 9) used next.
    for (size_t i = 0; i < pool; ++i) sky->PlayEffectEatItems({static_cast<float>(i), 2, 3});
    for (const Ref<PlayParticle>& effect : sky->listParEatItems) EXPECT_TRUE(effect->IsPlay());
    // With no free effect the request is dropped. A playing one must not be moved or restarted for
    // it.
    sky->PlayEffectEatItems({9, 9, 9});  // every one busy: nothing plays
    for (const Ref<PlayParticle>& effect : sky->listParEatItems)
        EXPECT_NE(effect->transform().position(), (Vector3{9, 9, 9}));

    Modules::ShowPanelEffectAddPoint(4, {10, 20, 0}, Modules::containEffectAddPoint.get(), 0.3f);
    EXPECT_EQ(Popups(), std::vector<std::string>{"+4"});
    // The popup is the container's only child here, so index 0 is the one just shown, placed at
    // the given point relative to the container.
    EXPECT_EQ(Modules::containEffectAddPoint->transform().GetChild(0)->localPosition(),
              (Vector3{10, 20, 0}));
    // 20 frames are about 0.33 s, just over the 0.3 s the popup was given.
    Frames(20);
    EXPECT_TRUE(Popups().empty());
}

}  // namespace
}  // namespace qv::test

// The ground probes under the hero.
#include "game/hero/BarrierInformation.h"
#include "tests/game/hero/HeroFixture.h"

namespace qv::test {
namespace {

class HeroGround : public HeroTest {
protected:
    HeroGround() {
        // The middle lane stands on a raised deck so that "ground at 0" and
        // "no ground" can be told apart; the street slab is moved away.
        Destroy(ground);
        deck = Slab("Deck", {0, 0.5f, 0}, {14, 1, 40});
        hero->transform().SetPosition({0, 1.02f, 0});
        Frames(20);
    }
    GameObject* deck = nullptr;
};

TEST_F(HeroGround, GetGroundNearFindsTheTerrainBelowTheMiddleOfTheTrack) {
    EXPECT_NEAR(Position().y, 1, 0.02f);
    EXPECT_FLOAT_EQ(hero->GetGroundNear(), 1);
}

TEST_F(HeroGround, GetGroundNearLooksThroughObstaclesButNotThroughSolidGround) {
    struct Case {
        const char* what;
        bool neverDestroy;
        float expected;
    };
    for (Case c : {Case{"an obstacle is skipped", false, 1},
                   Case{"a never-cleared one is ground", true, 1.5f}}) {
        body->isKinematic = true;
        hero->transform().SetPosition({0, 3, 0});
        GameObject* box = Slab("Crate", {0, 1.25f, 0}, {1, 0.5f, 1}, "Kesh-Barrier");
        box->AddComponent<BarrierInformation>()->neverDestroy = c.neverDestroy;
        Frames(2);
        EXPECT_FLOAT_EQ(hero->GetGroundNear(), c.expected) << c.what;
        Destroy(box);
        Frames(1);
    }
}

TEST_F(HeroGround, GetGroundNearOverAGapIsZero) {
    body->isKinematic = true;
    Destroy(deck);
    Frames(2);
    EXPECT_FLOAT_EQ(hero->GetGroundNear(), 0);
    // Scenery below that is not terrain does not count either.
    Slab("Pit", {0, -8, 0}, {4, 1, 4}, "Default");
    Frames(2);
    EXPECT_FLOAT_EQ(hero->GetGroundNear(), 0);
}

TEST_F(HeroGround, CheckNearGroundMeasuresFromTheFeet) {
    body->isKinematic = true;
    struct Case {
        float feet, within;
        bool near;
    };
    for (Case c : {Case{1, 5.5f, true}, Case{6.0f, 5.5f, true}, Case{7.0f, 5.5f, false},
                   Case{7.0f, 6.5f, true}}) {
        hero->transform().SetPosition({0, c.feet, 0});
        Frames(1);
        EXPECT_EQ(hero->CheckNearGround(c.within), c.near) << c.feet << " within " << c.within;
    }
    Destroy(deck);
    Frames(2);
    EXPECT_TRUE(hero->CheckNearGround(5.5f));  // nothing below at all counts as ground
}

TEST_F(HeroGround, PickupsAreNeitherGroundNorCeiling) {
    body->isKinematic = true;
    hero->transform().SetPosition({0, 8, 0});
    GameObject* coin = Slab("Coin", {0, 6, 0}, {1, 1, 1}, "Kesh-Item");
    coin->GetComponent<BoxCollider>()->isTrigger = true;
    Frames(2);
    EXPECT_FALSE(hero->CheckNearGround(5.5f));
}

}  // namespace
}  // namespace qv::test

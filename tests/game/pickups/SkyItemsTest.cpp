// The sky trail of flights: lane runs, the coin half-way between lanes after a
// switch, the power-ups beside the trail, an exhausted pool, and the clear-up.
#include <cmath>

#include "engine/core/World.h"
#include "game/pickups/PickupFixture.h"

namespace qv::test {
namespace {

class SkyItems : public PickupTest {
protected:
    SkyItems() {
        pool->SetActive(false);  // the content's own pool stays out of the way
        holder = world.CreateObject("Sky");
        sky = holder->AddComponent<HighItemsController>();
        sky->heighItems = 21;
        sky->percentItems = 0;
    }
    GameObject* SkyObject(TypeItems kind) {
        ItemInformation* item = Item(kind, {0, 0, 0});
        item->heightItem = true;
        item->startNow = false;
        item->transform().SetParent(&holder->transform(), true);
        item->gameObject()->SetActive(false);
        return item->gameObject();
    }
    void AddCoins(int n) {
        for (int i = 0; i < n; ++i) sky->listCoins.emplace_back(SkyObject(TypeItems::coin));
    }
    // The track brings everything towards the hero; what passes it is taken.
    void Ride(int frames, float speed = 0.5f) {
        for (int f = 0; f < frames; ++f) {
            holder->transform().Translate({0, 0, -speed});
            travel += speed;
            for (auto* list : {&sky->listCoins, &sky->listItems})
                for (const Ref<GameObject>& obj : *list)
                    if (obj->activeSelf() && obj->transform().position().z < 0)
                        obj->SetActive(false);
            std::vector<GameObject*> shown;
            for (const Ref<GameObject>& coin : sky->listCoins)
                if (coin->activeSelf()) shown.push_back(coin.get());
            Frames(1);
            for (const Ref<GameObject>& coin : sky->listCoins)
                if (coin->activeSelf() &&
                    std::find(shown.begin(), shown.end(), coin.get()) == shown.end())
                    placed.push_back(coin->transform().position()), placedAfter.push_back(travel);
            maxShown = std::max(maxShown, static_cast<int>(shown.size()));
        }
    }

    GameObject* holder = nullptr;
    HighItemsController* sky = nullptr;
    std::vector<Vector3> placed;
    std::vector<float> placedAfter;  // how far the track had come
    float travel = 0;
    int maxShown = 0;
};

TEST_F(SkyItems, CoinsFollowLaneRunsAndCrossHalfWayBetweenLanes) {
    AddCoins(30);
    sky->rangeChange = {3, 4};  // runs of three coins
    Modules::useRocket = true;
    Ride(400);
    ASSERT_GE(placed.size(), 12u);
    // The first run is three coins; every later one counts its crossing coin.
    const float pattern[] = {0, 0, 0, 2.5f, 5, 2.5f, 0, 2.5f, 5, 2.5f, 0, 2.5f};
    for (size_t i = 0; i < std::size(pattern); ++i) {
        EXPECT_FLOAT_EQ(std::fabs(placed[i].x), pattern[i]) << i;
        EXPECT_FLOAT_EQ(placed[i].y, 21) << i;
        EXPECT_FLOAT_EQ(placed[i].z, 50) << i;
        if (i > 0) {
            EXPECT_GE(placedAfter[i] - placedAfter[i - 1], 5.0f) << i;
        }
    }
    // Each excursion stays on one side.
    EXPECT_EQ(std::signbit(placed[3].x), std::signbit(placed[5].x));
    EXPECT_EQ(std::signbit(placed[7].x), std::signbit(placed[9].x));
}

TEST_F(SkyItems, AnExhaustedPoolLaysNoFurtherCoinsUntilOneIsFree) {
    AddCoins(3);
    Modules::useRocket = true;
    Ride(60);  // 30 units: three coins out, none passed yet
    EXPECT_EQ(placed.size(), 3u);
    EXPECT_EQ(maxShown, 3);
    Ride(60);  // the first one passes the hero and comes round again
    EXPECT_EQ(maxShown, 3);
    EXPECT_GT(placed.size(), 3u);
    EXPECT_FLOAT_EQ(placed[3].z, 50);
}

TEST_F(SkyItems, ATrampolineJumpGetsTwoPowerUpsBesideTheTrail) {
    AddCoins(12);
    sky->rangeChange = {16, 17};  // power-ups join at the eighth coin
    GameObject* jetpack = SkyObject(TypeItems::jetpack);
    GameObject* magnet = SkyObject(TypeItems::magnet);
    sky->listItems = {jetpack, magnet};
    Modules::useJumper = true;
    Ride(100);
    ASSERT_GE(placed.size(), 8u);
    ASSERT_TRUE(jetpack->activeSelf());
    ASSERT_TRUE(magnet->activeSelf());
    EXPECT_FLOAT_EQ(jetpack->transform().position().x + magnet->transform().position().x, 0);
    EXPECT_FLOAT_EQ(std::fabs(jetpack->transform().position().x), 5);
    EXPECT_FLOAT_EQ(jetpack->transform().position().y, 21);

    // The jump ends: everything goes back to the pool.
    Modules::useJumper = false;
    Frames(2);
    EXPECT_TRUE(sky->lockAllItem);
    for (const Ref<GameObject>& coin : sky->listCoins) EXPECT_FALSE(coin->activeSelf());
    EXPECT_FALSE(jetpack->activeSelf());
    EXPECT_EQ(jetpack->transform().parent(), &holder->transform());
}

TEST_F(SkyItems, AJetpackTrailNeverOffersAnotherFlight) {
    AddCoins(12);
    sky->rangeChange = {16, 17};
    sky->percentItems = 100;
    GameObject* jetpack = SkyObject(TypeItems::jetpack);
    GameObject* hoverbike = SkyObject(TypeItems::hoverbike);
    GameObject* magnet = SkyObject(TypeItems::magnet);
    sky->listItems = {jetpack, hoverbike, magnet};
    Modules::useRocket = true;
    bool offered = false;
    for (int run = 0; run < 6; ++run) {
        Ride(120);
        EXPECT_FALSE(jetpack->activeSelf());
        EXPECT_FALSE(hoverbike->activeSelf());
        offered |= magnet->activeSelf();
    }
    EXPECT_TRUE(offered);
}

}  // namespace
}  // namespace qv::test

// Pickups in a run of the real game: the magnet pulls coins in, a jetpack lifts
// the hero onto a sky trail whose coins count with a climbing chime, and the
// flight lands. Under a display, QV_PICKUP_SHOTS names a directory for
// screenshots of both.
#include <algorithm>
#include <cstdlib>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/hero/HighItemsController.h"
#include "game/hero/ItemInformation.h"
#include "game/hero/MoveToMagnet.h"
#include "game/hero/TypeItems.h"
#include "game/run/RunFixture.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

namespace qv {
namespace {

class PickupRun : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        const char* dir = std::getenv("QV_PICKUP_SHOTS");
        shots_ = dir && *dir && std::getenv("DISPLAY") ? dir : "";
        Launch(!shots_.empty());
        Modules::gameGuide = "NO";
        StartRun();
    }
    void Shot(const std::string& name) {
        if (!shots_.empty()) {
            EXPECT_TRUE(host_->SaveScreenshot(shots_ + "/" + name + ".png"));
        }
    }
    // A copy of one of the track's own coins, put on the nearest segment.
    ItemInformation* PlaceCoin(Vector3 at) {
        const ItemInformation* model = nullptr;
        for (ItemInformation* item : world().FindObjectsOfType<ItemInformation>(true))
            if (item->isCoin() && !item->heightItem) {
                model = item;
                break;
            }
        TerrainController* track = Page()->GetComponent<TerrainController>();
        if (!model || !track || track->listShowTerrain.empty()) return nullptr;
        GameObject* coin = Instantiate(model->gameObject(), at, Quaternion::identity());
        coin->transform().SetParent(&track->listShowTerrain.front()->transform(), true);
        coin->SetActive(true);
        ItemInformation* item = coin->GetComponent<ItemInformation>();
        item->CallStart();
        return item;
    }
    std::string shots_;
};

TEST_F(PickupRun, TheMagnetPullsCoinsAndAJetpackFliesAlongASkyTrailAndLands) {
    HeroController* hero = Hero();
    ASSERT_NE(hero, nullptr);
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    std::vector<ItemInformation*> coins;
    for (float z : {3.0f, 5.0f, 7.0f}) coins.push_back(PlaceCoin({5, 1.1f, z}));
    for (ItemInformation* coin : coins) ASSERT_NE(coin, nullptr);
    const int before = Modules::coinPlayer;
    // Each one flies in (none of them is in the hero's lane) and counts once.
    std::vector<bool> pulled(coins.size(), false);
    bool shot = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (size_t i = 0; i < coins.size(); ++i)
                pulled[i] = pulled[i] || coins[i]->GetComponent<MoveToMagnet>();
            if (!shot && std::count(pulled.begin(), pulled.end(), true) == 3) {
                Shot("magnet");
                shot = true;
            }
            return Modules::coinPlayer >= before + 3;
        },
        2));
    EXPECT_EQ(pulled, std::vector<bool>(3, true));
    RunFor(0.3);
    EXPECT_EQ(Modules::coinPlayer, before + 3);
    EXPECT_EQ(Modules::textCoinPlay->text, std::to_string(Modules::coinPlayer));

    // The jetpack: up to the sky trail, coins on the way, then down again.
    Modules::timeUseRocket = {5, 5};
    hero->RunFunctionItem(TypeItems::jetpack, 0, false);
    EXPECT_TRUE(Modules::parSpeedFly->isPlaying());
    ASSERT_TRUE(RunUntil([&] { return hero->transform().position().y > 19.5f; }, 4));
    const int aloft = Modules::coinPlayer;
    float topPitch = 0;
    shot = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            topPitch = std::max(topPitch, Modules::pitchCoin);
            if (!shot && Modules::coinPlayer >= aloft + 3) {
                Shot("jetpack");
                shot = true;
            }
            return !Modules::useRocket;
        },
        8));
    EXPECT_GE(Modules::coinPlayer, aloft + 10);
    EXPECT_GT(topPitch, Modules::minPitchCoin + 0.1f);
    ASSERT_TRUE(
        RunUntil([&] { return hero->transform().position().y < 5 && !hero->checkFalling; }, 5));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(Modules::parSpeedFly->isPlaying());
    Frames(2);
    const HighItemsController* sky = HighItemsController::Find();
    ASSERT_NE(sky, nullptr);
    for (const Ref<GameObject>& coin : sky->listCoins) EXPECT_FALSE(coin->activeSelf());
}

}  // namespace
}  // namespace qv

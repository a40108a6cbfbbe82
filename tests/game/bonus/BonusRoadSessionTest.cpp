// The bonus road in the real main scene: the pickup launches the hero, the
// cover hides the switch to a bonus scene, the hero lands on loose pieces,
// the reward box pays and the run goes on in a normal street.
#include <algorithm>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/hero/BonusRoadDown.h"
#include "game/hero/TypeItems.h"
#include "game/run/RunFixture.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

namespace qv {
namespace {

class BonusRoadSessionTest : public RunFixture {
protected:
    TerrainController* Track() {
        Camera* main = Camera::main();
        return main ? main->GetComponent<TerrainController>() : nullptr;
    }
    bool OnBonusScene() {
        const TerrainController* t = Track();
        if (!t) return false;
        const auto& bonus = t->listIndexScenesBonus;
        return std::find(bonus.begin(), bonus.end(), t->indexScenesNow) != bonus.end();
    }
};

TEST_F(BonusRoadSessionTest, PickupRideRewardBoxAndBackToANormalStreet) {
    Launch();
    StartRun();
    HeroController* hero = Hero();
    ASSERT_NE(hero, nullptr);
    const int keys = Modules::totalKey, boards = Modules::totalSkis;
    const int heads = Modules::totalHeadStart, boosters = Modules::totalScoreBooster;

    hero->RunFunctionItem(TypeItems::roadBonus, 0, false);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    EXPECT_TRUE(Modules::useBonus);
    ASSERT_TRUE(Shown(Modules::panelBGEffectBonus));

    // Behind the cover the street becomes a bonus road, built backwards first.
    ASSERT_TRUE(RunUntil([&] { return hero->hideMeshBonus; }, 5));
    EXPECT_TRUE(OnBonusScene());
    EXPECT_FLOAT_EQ(hero->transform().position().y, hero->jumpBonusHeight);
    // Then it turns forwards, announces itself and the hero drops onto it.
    ASSERT_TRUE(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 20));
    EXPECT_TRUE(Shown(Modules::panelTextEffectBonus));
    EXPECT_FALSE(hero->hideMeshBonus);
    ASSERT_TRUE(RunUntil([&] { return !hero->checkFalling && hero->doneJumpHero; }, 5));
    EXPECT_NEAR(hero->transform().position().y, 0, 0.8f);
    EXPECT_TRUE(Modules::useBonus);

    // The pieces the hero runs over give way behind it.
    RunFor(1.5);
    bool fell = false;
    for (const auto& seg : Track()->listShowTerrain) {
        std::vector<BonusRoadDown*> pieces;
        seg->gameObject()->GetComponentsInChildren<BonusRoadDown>(pieces, false);
        for (const BonusRoadDown* p : pieces) fell |= p->statusRun;
    }
    EXPECT_TRUE(fell);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);

    hero->RunFunctionItem(TypeItems::boxBonus, 0, false);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    const int paid = (Modules::totalKey - keys) + (Modules::totalSkis - boards) +
                     (Modules::totalHeadStart - heads) + (Modules::totalScoreBooster - boosters);
    EXPECT_TRUE(paid == 15 || paid == 10 || paid == 7) << paid;
    // A fall straight after the box is the same ending, not a second one.
    hero->SetDownBonusRoad(0);
    ASSERT_TRUE(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 5));
    EXPECT_FALSE(Modules::useBonus);
    EXPECT_FALSE(OnBonusScene());
    EXPECT_EQ(Modules::distanceEnemy, 2);  // the chaser stays out of reach
    EXPECT_NEAR(hero->transform().position().y, hero->jumpCableHeight, 1.0f);

    // The hero drops from the sky onto the new street and the run goes on.
    ASSERT_TRUE(RunUntil([&] { return !hero->checkFalling && hero->doneJumpHero; }, 6));
    RunFor(2);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(Shown(Modules::panelBGEffectBonus));
}

}  // namespace
}  // namespace qv

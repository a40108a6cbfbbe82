// The loose pieces of the bonus road and the hero's endings on it, in a
// small headless street of their own.
#include <memory>

#include "content/track/BonusRoadCheck.h"
#include "content/track/TrackData.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "game/hero/BonusRoadDown.h"
#include "game/hero/TypeItems.h"
#include "tests/game/hero/HeroFixture.h"

namespace qv::test {
namespace {

class BonusRoadTest : public HeroTest {
protected:
    // A piece with its own collider under lane, as the bonus road builder lays them.
    BonusRoadDown* Piece(int lane, float length = 400) {
        GameObject* go = Slab("Piece", {lane * 5.0f, -0.5f, 0}, {5, 1, length});
        auto* piece = go->AddComponent<BonusRoadDown>();
        piece->parentTran = go;
        return piece;
    }
    // The hero's touch, as the physics reports it to the piece.
    void Touch(BonusRoadDown* piece) {
        Collision c;
        c.gameObject = hero->myCollider.get();
        piece->OnCollisionEnter(c);
    }
    float Y(const BonusRoadDown* piece) { return piece->transform().position().y; }
};

TEST_F(BonusRoadTest, ATouchDipsRecoversWaitsThenCollapsesOnceUntilReused) {
    ground->SetActive(false);
    BonusRoadDown* piece = Piece(-1, 8);
    Frames(1);
    const float rest = Y(piece);
    Touch(piece);
    Frames(12);  // 0.2 s: the dip of 3.2
    EXPECT_NEAR(Y(piece), rest - 3.2f, 0.4f);
    Frames(26);  // 0.4 s more: back up
    EXPECT_NEAR(Y(piece), rest, 0.4f);
    EXPECT_FALSE(piece->GetStatusTrap());
    EXPECT_TRUE(Until([&] { return piece->GetStatusTrap(); }, 40) >= 0);
    Touch(piece);  // already running: a second touch changes nothing
    Frames(125);
    EXPECT_FALSE(piece->GetStatusTrap());
    EXPECT_LT(Y(piece), rest - 100);

    // Back from the pool it lies level and waits for a new touch.
    piece->gameObject()->SetActive(false);
    piece->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(Y(piece), rest);
    EXPECT_FALSE(piece->statusRun);
}

TEST_F(BonusRoadTest, PercentPlayZeroNeverMovesAndOnlyTheHeroTriggers) {
    ground->SetActive(false);
    BonusRoadDown* never = Piece(-1, 8);
    never->percentPlay = 0;
    for (int i = 0; i < 50; ++i) Touch(never);
    EXPECT_FALSE(never->statusRun);

    BonusRoadDown* always = Piece(1, 8);
    Collision other;
    other.gameObject = ground;  // not the hero's layer
    always->OnCollisionEnter(other);
    EXPECT_FALSE(always->statusRun);
    Touch(always);
    EXPECT_TRUE(always->statusRun);
}

TEST_F(BonusRoadTest, ACollapsingPieceIsNoGroundSoALaneChangeOntoItFalls) {
    // The street narrows to the middle lane; the right lane is one loose piece.
    ground->GetComponent<BoxCollider>()->size = {5, 1, 400};
    Frames(2);
    struct Case {
        bool trapped;
        bool falls;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        BonusRoadDown* right = Piece(1);
        right->speedDownTrap = 0;  // it stays where it is: only the probe can tell
        Frames(2);
        if (c.trapped) right->StartTrap();
        hero->MoveRight(false);
        ASSERT_GE(Until([&] { return hero->doneMoveLeftRight && Position().x > 4.9f; }, 120), 0);
        EXPECT_NEAR(Position().x, 5, 0.01f);
        EXPECT_EQ(hero->CheckNearGround(5.5f), !c.trapped);
        EXPECT_EQ(hero->checkFalling, c.falls) << "trapped " << c.trapped;
        // Back to the middle for the next case, on fresh ground.
        right->gameObject()->SetActive(false);
        Destroy(right->gameObject());
        hero->ReStart();
        Frames(20);
    }
}

TEST_F(BonusRoadTest, ASecondEndingIsIgnoredAndTheBoxPaysOnlyOnTheBonusRoad) {
    const int keys = Modules::totalKey, boards = Modules::totalSkis;
    hero->RunFunctionItem(TypeItems::boxBonus, 0, false);
    EXPECT_EQ(Modules::totalKey, keys);
    EXPECT_EQ(Modules::totalSkis, boards);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(hero->overBonusRoad);
    EXPECT_FALSE(hero->IsInvoking("CheckEffectBonusDone"));

    Modules::useBonus = true;
    hero->SetDownBonusRoad(2);
    EXPECT_TRUE(hero->overBonusRoad);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::idleMenu);
    hero->SetDownBonusRoad(1);  // a crash right after: not a second ending
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::idleMenu);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
}

TEST_F(BonusRoadTest, ACoverThatNeverShowsKeepsTheHeroAtTheLaunchHeightAndChecking) {
    // A cover whose animation never reaches its shown state.
    GameObject* cover = world.CreateObject("Cover");
    AnimatorController c;
    c.State("Stuck");
    cover->AddComponent<Animator>()->controller = c.Share();
    cover->SetActive(false);
    Modules::panelBGEffectBonus = cover;

    hero->RunFunctionItem(TypeItems::roadBonus, 0, false);
    EXPECT_TRUE(cover->activeSelf());
    Frames(240);
    EXPECT_FLOAT_EQ(Position().y, hero->jumpBonusHeight);
    EXPECT_FALSE(hero->hideMeshBonus);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);

    // The same for the ending: it keeps asking, every 0.1 s, and changes nothing.
    Modules::statusGame = StatusGame::play;
    hero->SetDownBonusRoad(0);
    Frames(60);
    EXPECT_TRUE(hero->IsInvoking("CheckEffectBonusDone"));
    EXPECT_TRUE(Modules::useBonus);
    EXPECT_TRUE(hero->overBonusRoad);
}

TEST_F(BonusRoadTest, ARunRestartedWhileTheSwitchHidTheHeroShowsItAgain) {
    hero->hideMeshBonus = true;
    hero->SetShownBody(false);
    ASSERT_FALSE(hero->myCollider->activeSelf());
    hero->ReStart();
    EXPECT_FALSE(hero->hideMeshBonus);
    EXPECT_TRUE(hero->myCollider->activeSelf());
}

TEST(BonusRoadCheckTest, ShippedRoadsAreFairAndABlockedRowOrASlowStreetIsNot) {
    TrackData data;
    std::string error;
    ASSERT_TRUE(LoadTrackData(TrackAssetDir(), data, error)) << error;
    EXPECT_EQ(CheckBonusRoads(data, 20), "");

    // Too slow: the hero is still on a piece when it gives way.
    EXPECT_NE(CheckBonusRoads(data, 5), "");

    // A row with one piece left, beside a row with only the other side.
    SegmentEntry wall;
    wall.code = "BX";
    wall.length = 16;
    wall.gaps = {{-1, 0}, {0, 0}, {0, 1}, {1, 1}};
    data.segments.push_back(wall);
    SceneEntry scene;
    scene.name = "test";
    scene.bonus = true;
    scene.codes = {"B01", "BX"};
    data.scenes = {scene};
    const std::string blocked = CheckBonusRoads(data, 20);
    EXPECT_NE(blocked.find("no way through"), std::string::npos) << blocked;
    data.segments.back().gaps = {{1, 0}, {0, 1}, {1, 1}};
    EXPECT_EQ(CheckBonusRoads(data, 20), "");
}

}  // namespace
}  // namespace qv::test

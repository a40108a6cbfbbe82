// The shipped track's obstacles against the real hero, in a headless run: the
// front of a standing train kills, its side knocks back, a ramp leads onto its
// roof, low barriers are jumped and high ones rolled under, and the outer
// walls knock back.
#include "content/track/TrackContent.h"
#include "game/track/TerrainInformation.h"
#include "tests/game/collision/CollisionFixture.h"

namespace qv::test {
namespace {

class TrackRun : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        std::string error;
        ASSERT_TRUE(LoadTrackContent(world, content, error)) << error;
        track = world.CreateObject("Track");
        mover = track->AddComponent<TrackMover>();
        mover->speed = content.data.tuning.numEditSpeed * Modules::speedGame;
        SaveMeBox();
        Frames(0.2f);  // the hero stands on the ground
    }

    // The segment `code` placed with its middle at z, set up as the track sets up a new segment.
    GameObject* Segment(const std::string& code, float z) {
        Transform* found = content.templates->transform().Find("Segment " + code);
        EXPECT_TRUE(found) << code;
        if (!found) return nullptr;
        GameObject* seg = world.Instantiate(found->gameObject(), {0, 0, z}, Quaternion::identity(),
                                            &track->transform());
        seg->SetActive(true);
        auto* info = seg->GetComponent<TerrainInformation>();
        info->GetStart();
        info->Restart(false);
        return seg;
    }
    // The first obstacle of the segment whose root is named `name` and stands in `lane`.
    GameObject* Find(GameObject* seg, const std::string& name, int lane) {
        std::vector<BarrierController*> all;
        seg->GetComponentsInChildren(all);
        for (BarrierController* b : all)
            if (b->gameObject()->name() == name &&
                std::fabs(b->transform().position().x - lane * 5.0f) < 0.1f)
                return b->gameObject();
        ADD_FAILURE() << "no " << name << " in lane " << lane;
        return nullptr;
    }
    float X() const { return heroObject->transform().position().x; }
    float Y() const { return heroObject->transform().position().y; }
    bool Running() const { return Modules::statusGame == StatusGame::play; }
    // Runs until the obstacle's near end is within `distance` ahead of the hero.
    bool RunUntilAhead(GameObject* obstacle, float distance) {
        const float half = obstacle->GetComponent<BarrierController>()->lengthBarrier * 0.5f;
        return FramesUntil([&] { return obstacle->transform().position().z - half <= distance; },
                           6);
    }

    TrackContent content;
    GameObject* track = nullptr;
    TrackMover* mover = nullptr;
};

TEST_F(TrackRun, TheFrontOfAStandingTrainKills) {
    GameObject* seg = Segment("C01", 60);
    GameObject* train = Find(seg, "TrainStanding", -1);
    hero->MoveLeft(false);
    ASSERT_TRUE(FramesUntil([&] { return hero->doneMoveLeftRight; }, 1));
    ASSERT_NEAR(X(), -5, 1e-3f);

    ASSERT_TRUE(FramesUntil([&] { return !Running(); }, 5)) << "ran through the train";
    EXPECT_EQ(hero->typeCollider, TypeCollider::front);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, StatusHero::fallA);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieBack);
    EXPECT_TRUE(hero->IsInvoking("ShowBoxSaveMe"));
    // Stopped at the train's front, not inside it.
    const float front = train->transform().position().z - 20;
    EXPECT_GT(front, 0.3f);
    EXPECT_LT(front, 1.5f);
    Frames(1.1f);
    EXPECT_TRUE(Modules::mesSaveMeBox->activeSelf());
}

TEST_F(TrackRun, TheSideOfATrainKnocksTheHeroBackToItsLane) {
    Segment("C01", 10);  // the train in the left lane is alongside
    hero->MoveLeft(false);
    ASSERT_TRUE(FramesUntil([&] { return !hero->doneBackHero; }, 1)) << "never touched the side";
    EXPECT_EQ(hero->typeCollider, TypeCollider::left);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(Modules::speedAddMoreUse, 0.0f);
    ASSERT_TRUE(FramesUntil([&] { return hero->doneBackHero; }, 1));
    EXPECT_NEAR(X(), 0, 1e-3f);
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
    Frames(1);
    EXPECT_TRUE(Running());
    EXPECT_NEAR(X(), 0, 1e-3f);
}

TEST_F(TrackRun, ARampLeadsOntoTheRoofWhichIsGround) {
    GameObject* seg = Segment("C02", 40);
    GameObject* train = Find(seg, "TrainStanding", 0);
    float highest = 0;
    const bool passed = FramesUntil(
        [&] {
            highest = std::max(highest, Y());
            return !Running() || train->transform().position().z < -25;
        },
        6);
    ASSERT_TRUE(passed);
    EXPECT_TRUE(Running()) << "crashed on the way up or on the roof: "
                           << static_cast<int>(hero->typeCollider);
    EXPECT_NEAR(highest, 5.6f, 0.3f);
    Frames(0.5f);
    EXPECT_NEAR(Y(), 0, 0.05f) << "came down off the end of the roof";
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_TRUE(Running());
}

TEST_F(TrackRun, ALowBarrierMustBeJumped) {
    Find(Segment("T02", 40), "BarrierLow", 0);
    ASSERT_TRUE(FramesUntil([&] { return !Running(); }, 4));
    EXPECT_EQ(hero->typeCollider, TypeCollider::front);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieFront);
}

TEST_F(TrackRun, AJumpClearsALowBarrier) {
    GameObject* barrier = Find(Segment("T02", 40), "BarrierLow", 0);
    ASSERT_TRUE(RunUntilAhead(barrier, 4));
    hero->MoveUp(false);
    ASSERT_TRUE(
        FramesUntil([&] { return !Running() || barrier->transform().position().z < -3; }, 3));
    EXPECT_TRUE(Running());
    Frames(1);
    EXPECT_TRUE(Running());
    EXPECT_NEAR(Y(), 0, 0.05f);
}

TEST_F(TrackRun, AHighBarrierMustBeRolledUnder) {
    Find(Segment("T03", 40), "BarrierHigh", 0);
    ASSERT_TRUE(FramesUntil([&] { return !Running(); }, 4));
    EXPECT_EQ(hero->typeCollider, TypeCollider::front);
    EXPECT_EQ(hero->statusHero, StatusHero::fallA);
}

TEST_F(TrackRun, ARollPassesUnderAHighBarrier) {
    GameObject* barrier = Find(Segment("T03", 40), "BarrierHigh", 0);
    ASSERT_TRUE(RunUntilAhead(barrier, 3));
    hero->MoveDown(false);
    ASSERT_TRUE(
        FramesUntil([&] { return !Running() || barrier->transform().position().z < -3; }, 3));
    EXPECT_TRUE(Running());
}

class OuterWall : public TrackRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(OuterWall, KnocksBackAHeroSteeringOutOfTheLeftLane) {
    Segment(GetParam(), 24);  // around the hero, its obstacles a second away
    hero->MoveLeft(false);
    ASSERT_TRUE(FramesUntil([&] { return hero->doneMoveLeftRight; }, 1));
    ASSERT_NEAR(X(), -5, 1e-3f);
    Frames(0.1f);
    hero->MoveLeft(false);
    ASSERT_TRUE(FramesUntil([&] { return !hero->doneBackHero; }, 1)) << "nothing at the edge";
    EXPECT_EQ(hero->typeCollider, TypeCollider::left);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    ASSERT_TRUE(FramesUntil([&] { return hero->doneBackHero; }, 1));
    EXPECT_NEAR(X(), -5, 1e-3f);
    EXPECT_TRUE(Running());
}

// T02 has only the street's edge; R06 a wall along its left side.
INSTANTIATE_TEST_SUITE_P(Segments, OuterWall, ::testing::Values("T02", "R06"));

}  // namespace
}  // namespace qv::test

// Which side a contact is on, from where it touched the hero and what it touched,
// and what the hero does about it.
#include "tests/game/collision/CollisionFixture.h"

namespace qv::test {
namespace {

enum class Outcome {
    crash,        // the run is over and the save-me dialog is on its way
    stumble,      // the guard comes closer, the track stops, the hero bounces back
    stumbleHere,  // the guard comes closer and the track stops, no bounce
    landing,      // a fall ends on it
    // The run goes on unchanged, though the contact still gets a side: ignored scenery counts as
    // front, and ground that is simply run on as bottom.
    nothing,
};

// One row of the table: the fields down to the touched point set up the contact, and the last two
// are what it must lead to.
struct ContactCase {
    // Also used as the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    Vector3 obstacleAt;
    Vector3 size;
    // Without it the obstacle is plain scenery, and the kind and wallLeft of the row are not used.
    bool withInfo;
    TypeBarrier kind;
    bool wallLeft;
    // Only x and y count; the hero is always placed at z 0.
    Vector3 heroAt;
    float laneX;  // the lane the hero is in or leaving
    bool falling;
    Vector3 point;  // where the hero was touched, world space
    TypeCollider side;
    Outcome outcome;
};

// GoogleTest picks this up by argument lookup; without it a failing row would be printed as raw
// bytes.
void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr TypeBarrier kNormal = TypeBarrier::normal;
// With its centre at z 10.45 and a length of 20, the front face lies at 0.45, just where the
// frontal rows touch the hero. The roof is at 5.6, the height the hero lands on.
const Vector3 kTrain{4.2f, 5.6f, 20};

// The points are worked out from the boxes: a train at x -5 and 4.2 wide has its right face at
// -2.9, which is 0.45 to the left of a hero at -2.45. The lane matters as much as the point. That
// train is a left contact for a hero of lane 0, but an obstacle at -5 touched on the same side is
// frontal for a hero whose lane is -5. Move a box and its point together, or the row describes a
// contact that cannot happen.
const ContactCase kCases[] = {
    {"TrainFrontInTheLaneKills",
     {0, 0, 10.45f},
     kTrain,
     true,
     kNormal,
     false,
     {0, 0, 0},
     0,
     false,
     {0, 1, 0.45f},
     TypeCollider::front,
     Outcome::crash},
    {"TrainSideInTheNextLaneStumbles",
     {-5, 0, 0},
     kTrain,
     true,
     kNormal,
     false,
     {-2.45f, 0, 0},
     0,
     false,
     {-2.9f, 1, 0},
     TypeCollider::left,
     Outcome::stumble},
    {"SideContactInTheOwnLaneIsFrontal",
     {-1, 0, 0},
     {1, 3, 2},
     true,
     kNormal,
     false,
     {0, 0, 0},
     0,
     false,
     {-0.45f, 1, 0},
     TypeCollider::front,
     Outcome::crash},
    {"SideContactInTheLaneBeingLeftIsFrontal",
     {-5, 0, 0},
     {2.2f, 3, 4},
     true,
     kNormal,
     false,
     {-3.5f, 0, 0},
     -5,
     false,
     {-3.95f, 1, 0},
     TypeCollider::front,
     Outcome::crash},
    {"FaceHitLowWhileFallingIsFrontal",
     {0, 0, 10.45f},
     kTrain,
     true,
     kNormal,
     false,
     {0, 3, 0},
     0,
     true,
     {0, 3.05f, 0.45f},
     TypeCollider::front,
     Outcome::crash},
    {"TopWhileFallingIsALanding",
     {0, 0, 5},
     kTrain,
     true,
     kNormal,
     false,
     {0, 5.6f, 0},
     0,
     true,
     {0, 5.6f, 0},
     TypeCollider::bottom,
     Outcome::landing},
    {"ContactBehindIsALanding",
     {0, 0, -5},
     {4, 2, 8},
     true,
     kNormal,
     false,
     {0, 0, 0},
     0,
     true,
     {0, 1, -0.45f},
     TypeCollider::bottom,
     Outcome::landing},
    {"NeverFallInTheLaneIsGround",
     {0, 0, 1.3f},
     {3.9f, 0.7f, 1.75f},
     true,
     TypeBarrier::neverFall,
     false,
     {0, 0, 0},
     0,
     false,
     {0, 0.35f, 0.45f},
     TypeCollider::bottom,
     Outcome::nothing},
    {"SlowSpeedStumblesWithoutKnockBack",
     {0, 0, 1},
     {3, 1, 1},
     true,
     TypeBarrier::slowSpeed,
     false,
     {0, 0, 0},
     0,
     false,
     {0, 0.5f, 0.45f},
     TypeCollider::slower,
     Outcome::stumbleHere},
    {"AlwaysFallSideIsFrontal",
     {-5, 0, 0},
     {3.8f, 6.5f, 8},
     true,
     TypeBarrier::alwaysFall,
     false,
     {-2.55f, 0, 0},
     0,
     false,
     {-3.0f, 1, 0},
     TypeCollider::front,
     Outcome::crash},
    {"AlwaysFallTopIsALanding",
     {0, 0, 2},
     {3.8f, 6.5f, 8},
     true,
     TypeBarrier::alwaysFall,
     false,
     {0, 6.5f, 0},
     0,
     true,
     {0, 6.5f, 0},
     TypeCollider::bottom,
     Outcome::landing},
    {"WallAheadCountsAsItsSide",
     {-8.5f, 0, 5},
     {1, 3, 10},
     true,
     kNormal,
     true,
     {-8, 0, 0},
     -5,
     false,
     {-8, 1, 0.45f},
     TypeCollider::left,
     Outcome::stumble},
    {"SceneryAheadIsIgnored",
     {0, 0, 5},
     {4, 4, 8},
     false,
     kNormal,
     false,
     {0, 0, 0},
     0,
     false,
     {0, 1, 0.45f},
     TypeCollider::front,
     Outcome::nothing},
};

// CollisionTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ContactTable : public CollisionTest, public ::testing::WithParamInterface<ContactCase> {};

// No world step runs here, so the contact made by hand is the only one, and everything is checked
// right after it.
TEST_P(ContactTable, SideAndOutcome) {
    const ContactCase& c = GetParam();
    GameObject* obstacle = Obstacle("Obstacle", c.obstacleAt, c.size, c.withInfo);
    if (c.withInfo) {
        Info(obstacle)->typeBarrier = c.kind;
        Info(obstacle)->isWallLeft = c.wallLeft;
    }
    Place(c.heroAt.x, c.heroAt.y);
    // Placing the hero does not change its lane, so the lane is set apart: in the wall row the
    // hero is at -8 while its lane is -5.
    hero->oldPointBefore = {c.laneX, c.heroAt.y, 0};
    if (c.falling) Falling();

    Touch(obstacle, c.point);

    // The side is checked apart from the outcome because one side can end in several ways: front
    // is a crash or nothing, bottom a landing or nothing.
    EXPECT_EQ(hero->typeCollider, c.side);
    switch (c.outcome) {
        case Outcome::crash:
            EXPECT_EQ(Modules::statusGame, StatusGame::over);
            // The dialog is only scheduled at this point, so the pending call is checked and not
            // the dialog itself.
            EXPECT_TRUE(hero->IsInvoking("ShowBoxSaveMe"));
            EXPECT_TRUE(Sounded(Modules::audioColliderDie));
            break;
        case Outcome::stumble:
        case Outcome::stumbleHere:
            EXPECT_EQ(Modules::statusGame, StatusGame::play);
            EXPECT_EQ(Modules::distanceEnemy, 1);
            // The track's speed is multiplied by this factor, so zero holds it still.
            EXPECT_EQ(Modules::speedAddMoreUse, 0.0f);
            EXPECT_TRUE(Sounded(Modules::audioCollider));
            // A bounce raises mesStartBack and keeps doneBackHero down until the hero is back.
            // Without a bounce both stay as they were, so exactly one of the two is set in either
            // case.
            EXPECT_EQ(hero->mesStartBack, c.outcome == Outcome::stumble);
            EXPECT_EQ(hero->doneBackHero, c.outcome == Outcome::stumbleHere);
            break;
        case Outcome::landing:
            EXPECT_EQ(Modules::statusGame, StatusGame::play);
            // These two undo what Falling() set up before the contact.
            EXPECT_FALSE(hero->checkFalling);
            EXPECT_EQ(hero->statusHero, StatusHero::run);
            EXPECT_EQ(hero->checkEnterExitCol, obstacle->GetInstanceID());
            break;
        case Outcome::nothing:
            EXPECT_EQ(Modules::statusGame, StatusGame::play);
            EXPECT_EQ(Modules::distanceEnemy, 2);
            EXPECT_TRUE(hero->doneBackHero);
            break;
    }
    // What the hero stands on is remembered, so that leaving it can start a fall.
    if (c.side == TypeCollider::bottom) {
        // This matters most for the neverFall row, the one bottom contact that is no landing and
        // so is not checked above.
        EXPECT_EQ(hero->checkEnterExitCol, obstacle->GetInstanceID());
    }
}

// The generator shows each row under its own name in the output and in test filters, in place of
// an index.
INSTANTIATE_TEST_SUITE_P(Contacts, ContactTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionTest, ContactsOutsideTheRunOnlyRememberTheObject) {
    GameObject* train = Obstacle("Train", {0, 0, 10.45f}, kTrain);
    for (StatusGame s :
         {StatusGame::menu, StatusGame::start, StatusGame::over, StatusGame::pause}) {
        Modules::statusGame = s;
        Frames(0.05f);  // a fresh physics step, as for any new contact
        // The same contact as in the first row of the table, which ends a run in play, so only the
        // game's state can make the difference.
        Touch(train, {0, 1, 0.45f});
        EXPECT_EQ(Modules::statusGame, s);
        EXPECT_EQ(hero->checkEnterExitCol, train->GetInstanceID());
    }
}

TEST_F(CollisionTest, FlightsMakeTheHeroImmune) {
    // Each flight is switched on alone and off again at the end of its pass, so that none is
    // covered by another. Without a flight the first contact would be a crash and the second a
    // stumble.
    for (bool* flight : {&Modules::useJumper, &Modules::useRocket, &Modules::useCable}) {
        *flight = true;
        GameObject* front = Obstacle("Front", {0, 0, 10.45f}, kTrain);
        Touch(front, {0, 1, 0.45f});
        StumbleLeft();
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        EXPECT_EQ(Modules::distanceEnemy, 2);
        EXPECT_TRUE(hero->doneBackHero);
        *flight = false;
    }
}

TEST_F(CollisionTest, TouchingSeveralBoxesOfOneObstacleInOneStepIsOneContact) {
    // A ramp's steps are separate boxes on one object.
    GameObject* ramp = Obstacle("Ramp", {5, 0, 0}, {3.9f, 0.7f, 1.75f});
    auto* step = ramp->AddComponent<BoxCollider>();
    // This box reaches from the ground to 1.4, twice as high as the first, and starts at z 0.875,
    // where the first one ends.
    step->center = {0, 0.7f, 1.75f};
    step->size = {3.9f, 1.4f, 1.75f};
    // The ramp's left face is at 5 - 1.95 = 3.05, which is 0.45 to the right of the hero.
    Place(2.6f);
    Touch(ramp, {3.05f, 0.3f, 0.2f});
    ASSERT_EQ(hero->typeCollider, TypeCollider::right);
    // There is no world step between the two touches, so they belong to the same physics step.
    // Counted as a second stumble with the guard already near, this one would be the catch and end
    // the run.
    Touch(ramp, {3.05f, 0.7f, 0.3f});
    EXPECT_EQ(Modules::statusGame, StatusGame::play)
        << "a second box of the same ramp is no new hit";
    EXPECT_EQ(Modules::distanceEnemy, 1);
}

}  // namespace
}  // namespace qv::test

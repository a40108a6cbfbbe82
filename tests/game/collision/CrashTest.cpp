// Crashes: the four deaths with their clips and delays before the save-me
// dialog, the catch after two stumbles, the hoverboard that takes a crash, and
// what keeps the dialog from opening.
#include "engine/anim/Animation.h"
#include "game/hero/ItemInformation.h"
#include "game/ui/PanelShowUseItem.h"
#include "tests/game/collision/CollisionFixture.h"

namespace qv::test {
namespace {

// One row of the death table: the kind of crash given to the hero, the state and clip expected at
// once, and the seconds until the save-me dialog opens.
struct DeathCase {
    TypeFalling kind;
    StatusHero status;
    TypeAniRun clip;
    float delay;
};

// GoogleTest finds this overload through the argument's type and uses it to print the parameter,
// so a failing case shows its kind as a number rather than the raw bytes of the struct.
void PrintTo(const DeathCase& c, std::ostream* os) {
    *os << static_cast<int>(c.kind);
}

// Adds the parameter to the shared fixture, so each row runs in a fresh world with its own hero.
class Deaths : public CollisionTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(Deaths, ClipStateAndDelayBeforeTheSaveMeDialog) {
    const DeathCase& c = GetParam();
    GameObject* box = SaveMeBox();
    EnemyController* guard = Guard();
    hero->ColliderWithBarrier(c.kind);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, c.status);
    EXPECT_EQ(hero->mesAniRunNow, c.clip);
    EXPECT_FALSE(hero->IsInvoking("UpdateFarEnemy")) << "pending calls of the run are cancelled";

    // Brackets the delay from both sides. For a delay of 1 the dialog is still closed after 54
    // frames (0.9 s) and must be open 12 frames later (1.1 s).
    Frames(c.delay - 0.1f);
    EXPECT_FALSE(box->activeSelf());
    Frames(0.2f);
    ASSERT_TRUE(box->activeSelf());
    EXPECT_TRUE(box->GetComponent<MessageSaveMe>()->mesShow);
    // The catch also has to bring the guard up to the hero.
    if (c.kind == TypeFalling::policeCatch) {
        EXPECT_EQ(Modules::distanceEnemy, 0);
        EXPECT_NEAR(guard->transform().position().z, guard->pointZNear, 1e-4f);
    }
}

// Front and back share state and delay and differ in the clip alone. A new kind of death needs its
// own row here, or none of the checks above cover it.
INSTANTIATE_TEST_SUITE_P(
    Crash, Deaths,
    ::testing::Values(
        DeathCase{TypeFalling::front, StatusHero::fallA, TypeAniRun::dieFront, 1},
        DeathCase{TypeFalling::back, StatusHero::fallA, TypeAniRun::dieBack, 1},
        DeathCase{TypeFalling::backScene, StatusHero::fallB, TypeAniRun::dieBackScene, 2},
        DeathCase{TypeFalling::policeCatch, StatusHero::fallC, TypeAniRun::dieCatch, 3}));

TEST_F(CollisionTest, BackSceneDeathCracksTheScreenOnceItsClipHasEnded) {
    GameObject* crack = world.CreateObject("PanelCrackGlass");
    crack->SetActive(false);
    Modules::panelCrackGlass = crack;
    hero->ColliderWithBarrier(TypeFalling::backScene);
    world.Step(kFrame);
    EXPECT_FALSE(crack->activeSelf()) << "not before the clip has played";
    ASSERT_TRUE(FramesUntil([&] { return !hero->aniHero->isPlaying(); }, 5));
    // Three frames for the hero to notice that the clip has ended. The wait must stay below the
    // 0.1 s length of the test sounds, or the glass could have stopped playing before it is
    // checked.
    Frames(0.05f);
    EXPECT_TRUE(crack->activeSelf());
    EXPECT_TRUE(Sounded(Modules::audioBrokenGlass));
}

// The guard's distance starts at 2 and each stumble here takes one off: 2, 1, then 0, which is the
// catch.
TEST_F(CollisionTest, TwoStumblesWhileTheGuardIsNearAreTheCatch) {
    GameObject* box = SaveMeBox();
    EnemyController* guard = Guard();
    StumbleLeft();
    EXPECT_EQ(Modules::distanceEnemy, 1);
    ASSERT_TRUE(FramesUntil([&] { return hero->doneBackHero; }, 1));
    Frames(2);
    // Makes sure the second stumble comes in time. World time also counts what passed before the
    // first stumble, so if it is below the limit, the time since that stumble is too.
    ASSERT_LT(world.time().time, Modules::timeFarEnemy);

    StumbleLeft();
    EXPECT_EQ(Modules::distanceEnemy, 0);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, StatusHero::fallC);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieCatch);
    EXPECT_NEAR(guard->transform().position().z, guard->pointZNear, 1e-4f);
    EXPECT_TRUE(guard->transform().children().front()->gameObject()->activeSelf()) << "shown";
    Frames(0.1f);
    EXPECT_TRUE(guard->aniEnemy->IsPlaying(guard->aniAttack->name())) << "he grabs the hero";

    // With the 0.1 s above this makes 2.9 s, just short of the catch's 3 s delay; the next 0.2 s
    // passes it.
    Frames(2.8f);
    EXPECT_FALSE(box->activeSelf());
    Frames(0.2f);
    EXPECT_TRUE(box->activeSelf());
}

TEST_F(CollisionTest, AStumbleAfterTheGuardHasDroppedBackIsNoCatch) {
    StumbleLeft();
    ASSERT_TRUE(FramesUntil([&] { return hero->doneBackHero; }, 1));
    // Counted from the end of the bounce, so more than the guard's full time has passed since the
    // stumble. He is back at 2, and the next stumble leads to 1 instead of 0.
    Frames(static_cast<float>(Modules::timeFarEnemy));
    EXPECT_EQ(Modules::distanceEnemy, 2);
    StumbleLeft();
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// The tutorial drops the penalties, the nearer guard and the halted track, but not the bounce
// itself.
TEST_F(CollisionTest, StumblesDoNothingDuringTheTutorial) {
    Modules::gameGuide = "YES";
    StumbleLeft();
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_FALSE(hero->doneBackHero) << "the hero still bounces back";
}

// Tests with the hoverboard in use. The board ends through its timer panel, so they read the panel
// to see whether a hit used it up.
class Board : public CollisionTest {
protected:
    // The hoverboard's timer panel on the item HUD.
    PanelShowUseItem* BoardPanel() {
        GameObject* contain = world.CreateObject("ContainMesItems");
        Modules::containMesItems = contain;
        GameObject* panel = world.CreateObject("Panel", &contain->transform());
        auto* timer = panel->AddComponent<PanelShowUseItem>();
        timer->codeItemNow = TypeItems::hoverboard;
        // Far longer than a test runs, so a timer found at its total was put there by the hit and
        // did not run out.
        timer->totalTime = 500;
        Modules::useSkis = true;
        return timer;
    }
};

TEST_F(Board, AFrontalCrashBreaksTheBoardAndClearsTheWayAhead) {
    PanelShowUseItem* panel = BoardPanel();
    // Centred at 10.45 with a length of 20, so its near face lies at 0.45, where the touch below
    // is made.
    GameObject* root = Obstacle("Train", {0, 0, 10.45f}, {4.2f, 5.6f, 20});
    // A second collider of the same obstacle whose data names the root.
    GameObject* part = world.CreateObject("Wagon", &root->transform());
    part->SetLayer(root->layer());
    part->transform().SetLocalPosition({0, 0, 30});
    part->AddComponent<BoxCollider>()->size = {4, 4, 4};
    part->AddComponent<BarrierInformation>()->parentBarrier = root;
    // The clearing reaches 78 ahead at this speed; this box begins at 88 and has to stay.
    GameObject* beyond = Obstacle("Beyond", {0, 0, 90}, {4, 4, 4});  // past 100 x 0.78
    GameObject* wall = Obstacle("Wall", {-8.5f, 0, 20}, {1, 3, 40});
    // Near enough to be cleared by distance, so the flag is what has to keep it.
    Info(wall)->neverDestroy = true;
    GameObject* coin = world.CreateObject("Coin");
    coin->transform().SetPosition({0, 1, 20});
    coin->AddComponent<BoxCollider>()->isTrigger = true;
    coin->AddComponent<ItemInformation>()->typeItem = TypeItems::coin;
    // Built like the coin and also within reach; its item type is what has to save it from the
    // clearing.
    GameObject* gate = world.CreateObject("Gate");
    gate->transform().SetPosition({0, 1, 25});
    gate->AddComponent<BoxCollider>()->isTrigger = true;
    gate->AddComponent<ItemInformation>()->typeItem = TypeItems::nextGate;
    world.Step(kFrame);  // queries see what the last physics step saw

    Touch(root, {0, 1, 0.45f});
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(root->GetComponent<BarrierController>()->startNow);
    EXPECT_TRUE(beyond->activeSelf());
    EXPECT_TRUE(wall->activeSelf());
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_TRUE(gate->activeSelf());
    EXPECT_TRUE(panel->handleContent);
    EXPECT_EQ(panel->runTimeCool, panel->totalTime) << "the board's timer closes, ending the board";
}

TEST_F(Board, TheBoardTakesTheCatch) {
    PanelShowUseItem* panel = BoardPanel();
    // One step from the catch: without the board this stumble would bring the distance to 0 and
    // end the run. With it, the guard is set back to 2 and the board is spent.
    Modules::distanceEnemy = 1;
    StumbleLeft();
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_EQ(panel->runTimeCool, panel->totalTime);
}

TEST_F(Board, ASideHitOnASkiWallIsAWallJumpBackIntoTheLane) {
    BoardPanel();
    GameObject* wall = Obstacle("SkiWall", {-8.5f, 0, 0}, {1, 3, 40});
    Info(wall)->supportSkis = true;
    Info(wall)->isWallLeft = true;
    // The lane to return to, which the hero would have stored when steering out of it: lane -1
    // lies at x = -5.
    hero->oldPointBefore = {-5, 0, 0};
    hero->numberLaneOld = -1;
    // The wall's face is at -8.0 and the touch is 0.45 to the hero's left, so the hero stands at
    // -7.55.
    Place(-7.55f);
    Touch(wall, {-8.0f, 1, 0});
    EXPECT_EQ(hero->typeCollider, TypeCollider::left);
    EXPECT_EQ(hero->handleJumpSkisWall, 1);
    EXPECT_TRUE(hero->mesStartJump);
    EXPECT_EQ(Modules::distanceEnemy, 2) << "no stumble";
    // Up, then back into the lane at the top of the jump.
    ASSERT_TRUE(FramesUntil([&] { return !hero->doneBackHero; }, 2));
    // Needs the wait above: the flag can still be true while the hero rises, and this one would
    // then end before the way back had begun.
    ASSERT_TRUE(FramesUntil([&] { return hero->doneBackHero; }, 2));
    EXPECT_NEAR(heroObject->transform().position().x, -5, 1e-4f);
    EXPECT_EQ(hero->handleJumpSkisWall, 0);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// Receives the room's calls.
class RoomSpy : public Component {
    QV_COMPONENT(RoomSpy)
public:
    int cancelled = 0;
    // The hero cannot know this type, so the call has to arrive by the registered name. Renaming
    // the string would leave the counter at 0.
    static void RegisterMethods(MethodRegistry<RoomSpy>& r) { r.Add("LoseRace", &RoomSpy::Cancel); }
    void Cancel() { ++cancelled; }
};

TEST_F(CollisionTest, ACrashInARaceLeavesTheRoomInsteadOfOfferingAContinue) {
    GameObject* box = SaveMeBox();
    GameObject* room = world.CreateObject("NetworkManager");
    auto* spy = room->AddComponent<RoomSpy>();
    Modules::networkManager = room;
    Modules::startViewOnline = true;
    hero->ColliderWithBarrier(TypeFalling::back);
    EXPECT_EQ(spy->cancelled, 1);  // at once, not when the fall has played
    // Past the 1 s after which this crash would otherwise open the dialog; the room must not be
    // called a second time either.
    Frames(1.2f);
    EXPECT_EQ(spy->cancelled, 1);
    EXPECT_FALSE(box->activeSelf());
}

// Stopping the game replaces the crash's state and clip, and the dialog already on its way must
// not open over it.
TEST_F(CollisionTest, TheRaceEndingDuringTheDelayKeepsTheDialogClosed) {
    GameObject* box = SaveMeBox();
    hero->ColliderWithBarrier(TypeFalling::back);
    hero->SetStopGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
    EXPECT_EQ(hero->statusHero, StatusHero::fallB);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::idleMenu);
    Frames(1.5f);
    EXPECT_FALSE(box->activeSelf());
    // Nothing crashes a stopped game.
    hero->ColliderWithBarrier(TypeFalling::front);
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
}

}  // namespace
}  // namespace qv::test

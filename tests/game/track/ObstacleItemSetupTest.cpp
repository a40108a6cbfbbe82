// Set-up of obstacles and pickups when their segment is placed, and their motion per step.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/hero/BarrierController.h"
#include "game/hero/BarrierInformation.h"
#include "game/hero/ItemInformation.h"
#include "game/state/Modules.h"

namespace qv {
namespace {

// Checks which obstacles and pickups CallStart() lets appear and what World::Step() then does with
// them. The choice rests on shared Modules values (game status, tutorial, rocket, challenge)
// together with the object's own fields, so a test sets both first, then calls CallStart() and,
// where motion matters, steps the world. SetUp() puts Modules back to its defaults before each
// test, and the helpers build objects without starting them.
class Setup : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::InitDefaults();
        Modules::gameGuide = "NO";
        // A fixed seed makes draws from the world's generator repeat from run to run.
        world.rng().Seed(3);
    }
    // The position is the obstacle's middle, so the length decides how near its rear is: z 50 with
    // the default 4 puts the rear at 48.
    BarrierController* Barrier(float z, float length = 4) {
        GameObject* o = world.CreateObject("Barrier");
        o->transform().SetPosition({0, 0, z});
        auto* b = o->AddComponent<BarrierController>();
        b->lengthBarrier = length;
        return b;
    }
    ItemInformation* Item(float z, TypeItems type = TypeItems::key) {
        GameObject* o = world.CreateObject("Item");
        o->transform().SetPosition({0, 1, z});
        auto* i = o->AddComponent<ItemInformation>();
        i->typeItem = type;
        meshOf[i] = world.CreateObject("Model", &o->transform());
        i->meshShow = meshOf[i];
        return i;
    }
    ItemInformation* Coin(float z) {
        ItemInformation* c = Item(z, TypeItems::coin);
        // Degrees per second: one step of 0.02 turns the model by 1.8.
        c->speedRotate = 90;
        return c;
    }
    World world;
    std::map<ItemInformation*, GameObject*> meshOf;
};

TEST_F(Setup, ObstaclesNearTheHeroStayClearOutsideARun) {
    struct Case {
        StatusGame status;
        bool useBonus;
        float z;
        bool shown;
    };
    // rangeTakeOff 30, measured from the obstacle's rear (z - length/2).
    const Case cases[] = {
        {StatusGame::menu, false, 31.9f, false},    {StatusGame::menu, false, 32.1f, true},
        {StatusGame::start, false, 20, false},      {StatusGame::flyScene, false, 20, false},
        {StatusGame::play, false, 5, true},         {StatusGame::bonusEffect, true, 5, true},
        {StatusGame::bonusEffect, false, 5, false}, {StatusGame::bonusEffect, false, 40, true},
        {StatusGame::over, false, 80, false},       {StatusGame::pause, false, 80, false},
    };
    // With length 4 the rear is 2 nearer than z, so in the menu 31.9 gives 29.9 and is cleared
    // while 32.1 gives 30.1 and stays. In play a rear at 3 is kept, in bonusEffect that depends on
    // useBonus, and over and pause hide even an obstacle at 80.
    for (const Case& c : cases) {
        Modules::statusGame = c.status;
        Modules::useBonus = c.useBonus;
        BarrierController* b = Barrier(c.z);
        b->CallStart();
        EXPECT_EQ(b->gameObject()->activeSelf(), c.shown) << int(c.status) << " z " << c.z;
        EXPECT_EQ(b->startNow, c.shown);
    }
}

// Clearing a ramp but not the trains behind it walled off every lane at the start of a run.
TEST_F(Setup, RampAheadIsKeptAtTheStartUnlessItReachesTheHero) {
    // Half of length 14 is 7, so the rears are at 3, 0.5, -0.1 and -27. All lie inside the 30 that
    // would clear an ordinary obstacle, but this type is cleared only when its rear is below zero,
    // where the hero stands.
    const std::pair<float, bool> cases[] = {{10, true}, {7.5f, true}, {6.9f, false}, {-20, false}};
    Modules::statusGame = StatusGame::menu;
    for (const auto& [z, shown] : cases) {
        BarrierController* ramp = Barrier(z, 14);
        ramp->gameObject()->AddComponent<BarrierInformation>()->typeBarrier =
            TypeBarrier::neverFall;
        ramp->CallStart();
        EXPECT_EQ(ramp->gameObject()->activeSelf(), shown) << "z " << z;
    }
}

TEST_F(Setup, ItemsNearTheHeroStayClearOutsideARun) {
    struct Case {
        StatusGame status;
        float z;
        bool shown;
    };
    // Items measure from their own position, not from a rear end.
    const Case cases[] = {{StatusGame::menu, 30, false},
                          {StatusGame::menu, 30.5f, true},
                          {StatusGame::start, 10, false},
                          {StatusGame::play, 10, true},
                          {StatusGame::over, 60, false}};
    // An item at exactly 30 still counts as near and is hidden, while 30.5 is kept.
    for (const Case& c : cases) {
        Modules::statusGame = c.status;
        ItemInformation* i = Item(c.z);
        i->CallStart();
        EXPECT_EQ(i->gameObject()->activeSelf(), c.shown) << int(c.status) << " z " << c.z;
    }
}

TEST_F(Setup, TutorialHidesEveryObstacleAndItem) {
    // This value alone hides them: with "NO", both would show at 50 in play.
    Modules::gameGuide = "YES";
    Modules::statusGame = StatusGame::play;
    BarrierController* b = Barrier(50);
    ItemInformation* i = Item(50);
    b->CallStart();
    i->CallStart();
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_FALSE(i->gameObject()->activeSelf());
}

TEST_F(Setup, HiddenObstacleShowsItsAlternative) {
    Modules::statusGame = StatusGame::play;
    // An obstacle that never shows stands in an item; a group's children are all set up.
    BarrierController* b = Barrier(50);
    b->percentShow = 0;
    GameObject* group = world.CreateObject("CoinLine");
    std::vector<ItemInformation*> coins;
    for (int k = 0; k < 3; ++k) {
        ItemInformation* c = Coin(50.0f + k);
        c->transform().SetParent(&group->transform());
        // Switched off first, so that finding it active afterwards proves the hidden obstacle's
        // set-up reached it through the group.
        c->gameObject()->SetActive(false);
        coins.push_back(c);
    }
    b->objectOther = group;
    b->CallStart();
    EXPECT_FALSE(b->gameObject()->activeSelf());
    for (ItemInformation* c : coins) {
        EXPECT_TRUE(c->gameObject()->activeSelf());
        EXPECT_TRUE(c->startNow);
        EXPECT_TRUE(c->checkShowItems);  // coins pop in later
    }
    // An item that never shows stands in an obstacle.
    ItemInformation* i = Item(60);
    i->percentShow = 0;
    BarrierController* other = Barrier(60);
    other->gameObject()->SetActive(false);
    i->objectOther = other->gameObject();
    i->CallStart();
    EXPECT_FALSE(i->gameObject()->activeSelf());
    EXPECT_TRUE(other->gameObject()->activeSelf());
    EXPECT_TRUE(other->startNow);
}

TEST_F(Setup, FlyingClearsShortObstaclesAndGroundItems) {
    Modules::statusGame = StatusGame::play;
    Modules::useRocket = true;
    // In flight an obstacle's length decides: 0.6 is cleared, 20 is kept. For items heightItem
    // decides, and both items share one place so that nothing else tells them apart.
    BarrierController* low = Barrier(50, 0.6f);
    BarrierController* train = Barrier(60, 20);
    ItemInformation* ground = Item(50);
    ItemInformation* sky = Item(50);
    sky->heightItem = true;
    for (auto* b : {low, train}) b->CallStart();
    for (auto* i : {ground, sky}) i->CallStart();
    EXPECT_FALSE(low->gameObject()->activeSelf());
    EXPECT_TRUE(train->gameObject()->activeSelf());
    EXPECT_FALSE(ground->gameObject()->activeSelf());
    EXPECT_TRUE(sky->gameObject()->activeSelf());
}

TEST_F(Setup, TokensNeedAnActiveMissionOrChallenge) {
    Modules::statusGame = StatusGame::play;
    // After InitDefaults() no mission or challenge is running, so both tokens hide although play
    // would show a key at this distance.
    ItemInformation* mission = Item(50, TypeItems::missions);
    ItemInformation* letter = Item(50, TypeItems::challenge);
    mission->CallStart();
    letter->CallStart();
    EXPECT_FALSE(mission->gameObject()->activeSelf());
    EXPECT_FALSE(letter->gameObject()->activeSelf());

    // With a challenge running, the letter takes the next missing one and its model.
    GameObject* modelB = world.CreateTemplate("LetterB");
    Modules::dataChallengeUse = "running";
    Modules::listTextRequire = {"A", "B", "C"};
    // A is collected, so B is the first letter still missing; it stands at index 1, and its entry
    // in listChallenge supplies the model. A's model can be null because A is not chosen.
    Modules::listTextColect = {"A"};
    Modules::listChallenge = {ListChallengeClass("A", nullptr), ListChallengeClass("B", modelB)};
    ItemInformation* next = Item(50, TypeItems::challenge);
    next->CallStart();
    EXPECT_TRUE(next->startNow);
    EXPECT_EQ(next->valueText, "B");
    EXPECT_EQ(next->indexText, 1);
    ASSERT_TRUE(next->meshShow);
    // The letter's model is a clone of the template, parented to the item so that it moves with
    // it. It takes the place of the plain model made by Item().
    EXPECT_EQ(next->meshShow->name(), "LetterB(Clone)");
    EXPECT_EQ(next->meshShow->transform().parent(), &next->transform());
}

TEST_F(Setup, OncomingTrainDrivesHornsOnceAndGoesBehindTheHero) {
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1;
    GameObject* hero = world.CreateObject("Hero");
    Modules::mainCharacter = hero;
    BarrierController* train = Barrier(120, 20);
    // At speedGame 1 the train comes 0.5 nearer per step, so 105 becomes 104.5 below.
    train->speedMove = -0.5f;
    train->farMoreHide = 5;
    train->distancePlay = 70;
    GameObject* lights = world.CreateObject("Lights", &train->transform());
    train->listLights = lights;
    train->CallStart();
    EXPECT_FALSE(lights->activeSelf());
    world.Step(0.02f);  // rear 110 is beyond rangeRunObj 100: it waits
    EXPECT_FLOAT_EQ(train->transform().position().z, 120);
    train->transform().SetPosition({0, 0, 105});
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(train->transform().position().z, 104.5f);
    // At distancePlay the horn check happens once; the hero is in its lane.
    train->transform().SetPosition({0, 0, 70.4f});
    // One step of 0.5 takes the position from 70.4 to 69.9, under distancePlay 70.
    world.Step(0.02f);
    EXPECT_TRUE(train->statusPlay);
    EXPECT_TRUE(lights->activeSelf());
    // Switched off by hand: a second horn check would turn the lights on again, so their staying
    // off shows that it happens once.
    lights->SetActive(false);
    world.Step(0.02f);
    EXPECT_FALSE(lights->activeSelf());
    // Rear at or below -(20 + 10 + 5): it has passed.
    train->transform().SetPosition({0, 0, -25.0f});
    world.Step(0.02f);
    EXPECT_FALSE(train->gameObject()->activeSelf());
}

TEST_F(Setup, HornStaysSilentForAHeroInAnotherLane) {
    Modules::statusGame = StatusGame::play;
    GameObject* hero = world.CreateObject("Hero");
    // The train stands at x 0, so 5.5 puts the hero in another lane. The check is still spent:
    // statusPlay becomes true while the lights stay off.
    hero->transform().SetPosition({5.5f, 0, 0});
    Modules::mainCharacter = hero;
    BarrierController* train = Barrier(60, 20);
    GameObject* lights = world.CreateObject("Lights", &train->transform());
    train->listLights = lights;
    train->CallStart();
    world.Step(0.02f);
    EXPECT_TRUE(train->statusPlay);
    EXPECT_FALSE(lights->activeSelf());
}

TEST_F(Setup, CoinsPopInNearTheHeroSpinAndGoBehindIt) {
    Modules::statusGame = StatusGame::play;
    ItemInformation* coin = Coin(80);
    coin->CallStart();
    GameObject* mesh = meshOf[coin];
    EXPECT_FALSE(mesh->activeSelf());
    world.Step(0.02f);
    EXPECT_FALSE(mesh->activeSelf());  // beyond rangeShowCoin 50
    coin->transform().SetPosition({0, 1, 50});
    world.Step(0.02f);
    EXPECT_TRUE(mesh->activeSelf());
    EXPECT_FALSE(coin->checkShowItems);
    world.Step(0.02f);
    // The step that reveals the model does not turn it yet: the two steps since the move have
    // given a single turn of 1.8 degrees.
    EXPECT_NEAR(mesh->transform().localEulerAngles().y, 90 * 0.02f, 1e-3f);
    coin->ResetItem();
    EXPECT_EQ(mesh->transform().localRotation(), Quaternion::identity());
    // Set by hand so that the coin runs in the next step whatever ResetItem() left in the flag.
    coin->startNow = true;
    coin->transform().SetPosition({0, 1, -10});
    world.Step(0.02f);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
}

TEST_F(Setup, GroundCoinsWaitWhileTheHeroFliesAndSkyCoinsOnlyShowInFlight) {
    Modules::statusGame = StatusGame::play;
    ItemInformation* ground = Coin(40);
    ItemInformation* sky = Coin(40);
    sky->heightItem = true;
    // Set up before the rocket starts, because a ground item set up in flight would be hidden at
    // once.
    ground->CallStart();
    Modules::useRocket = true;
    sky->CallStart();
    world.Step(0.02f);
    // While checkShowItems is true the model is still waiting. At 40 both coins are inside the 50
    // at which coins appear, so only flight and heightItem make the difference.
    EXPECT_TRUE(ground->checkShowItems);
    EXPECT_FALSE(sky->checkShowItems);
    Modules::useRocket = false;
    ItemInformation* sky2 = Coin(40);
    sky2->heightItem = true;
    sky2->CallStart();
    world.Step(0.02f);
    EXPECT_FALSE(ground->checkShowItems);
    EXPECT_TRUE(sky2->checkShowItems);
}

}  // namespace
}  // namespace qv

// The shared state's run operations on a small world of their own: reset,
// the price of a continue, the end of a run and its page, item durations and
// the head-start lock.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Graphic.h"
#include "game/hero/BarrierInformation.h"
#include "game/hero/HeroController.h"
#include "game/hero/ItemInformation.h"
#include "game/hero/TypeItems.h"
#include "game/localization/AllLanguages.h"
#include "game/state/StatePrefsFixture.h"
#include "game/ui/ButtonItemBuy.h"

namespace qv {
namespace {

// A page controller that records being started.
class PageProbe : public Component {
    QV_COMPONENT(PageProbe)
public:
    // A count rather than a flag, so a test can tell a page started once from one started twice.
    int starts = 0;
    static void RegisterMethods(MethodRegistry<PageProbe>& r) {
        // The tests never call CallStart themselves, so the count moves only when the code under
        // test reaches the method, which is registered under this name.
        r.Add("CallStart", &PageProbe::CallStart);
    }
    void CallStart() { ++starts; }
};

// Works without the main scene: a test builds the few objects it needs in world_ and points the
// static fields of Modules at them. A later Launch from the base fixture loads the saved values
// again, which shows what was really stored and what was just changed in memory.
class RunLifecycleTest : public StatePrefsFixture {
protected:
    // Builds a minimal page: a root with a child named MainCamera that carries the probe. Starts
    // looks the child up by that name, so the two must agree. The page is also put into the shared
    // reference passed in, which is how HandleGameOver gets to it.
    GameObject* Page(const char* name, Ref<GameObject>& shared) {
        GameObject* page = world_.CreateObject(name);
        world_.CreateObject("MainCamera", &page->transform())->AddComponent<PageProbe>();
        shared = page;
        return page;
    }
    // Takes a page built by Page(): the lookups are dereferenced as they come, so the child and
    // its probe must exist.
    static int Starts(GameObject* page) {
        return page->transform()
            .Find("MainCamera")
            ->gameObject()
            ->GetComponent<PageProbe>()
            ->starts;
    }
    // New for each test, as gtest builds a fresh fixture object every time, while the static
    // fields of Modules outlive it.
    World world_;
};

// The price doubles with timeSaveMe, the number of continues already bought in the run. Three keys
// pay for exactly two: 3 - 1 = 2, then 2 - 2 = 0. The third costs 4 and is refused.
TEST_F(RunLifecycleTest, ContinuesCostOneTwoFourKeysAndTooFewChangeNothing) {
    Modules::totalKey = 3;
    Modules::statusGame = StatusGame::over;
    Modules::speedGame = 1.2f;
    // Switched on beforehand so that the check after the continue proves it takes both power-ups
    // away.
    Modules::useMagnet = Modules::useSkis = true;
    EXPECT_TRUE(Modules::HandleReborn());
    EXPECT_EQ(Modules::totalKey, 2);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_FALSE(Modules::useMagnet || Modules::useSkis);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.2f);  // the run goes on at its speed

    // The continue has set the status back to play, so the run has to be ended again before
    // another can be bought.
    Modules::statusGame = StatusGame::over;
    EXPECT_TRUE(Modules::HandleReborn());
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(Modules::timeSaveMe, 2);

    // Three keys are one short of the third price. A refusal must leave the keys, the count and
    // the status as they were.
    Modules::totalKey = 3;
    Modules::statusGame = StatusGame::over;
    EXPECT_FALSE(Modules::HandleReborn());
    EXPECT_EQ(Modules::totalKey, 3);
    EXPECT_EQ(Modules::timeSaveMe, 2);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);

    Launch();
    EXPECT_EQ(Modules::totalKey, 0);  // every paid continue was saved at once
}

// One page is chosen by priority: a new best, then unopened boxes, then the plain results. The
// rows of the table are successive runs on the same state, not independent cases.
TEST_F(RunLifecycleTest, TheEndOfARunBanksCoinsAndPicksItsPage) {
    Launch();  // saved values need the storage and the device's cipher key
    GameObject* main = world_.CreateObject("ContainMainGame");
    Modules::containMainGame = main;
    GameObject* best = Page("ContainHighScore", Modules::containHighScore);
    GameObject* box = Page("ContainOpenBox", Modules::containOpenBox);
    GameObject* results = Page("ContainAchievement", Modules::containAchievement);
    struct Case {
        float score;
        int boxes;
        GameObject* page;
        // The best score after this row's run. The 1001 set by the second row carries over to the
        // last two, so the rows cannot be reordered freely.
        float bestAfter;
    } cases[] = {
        {1000, 0, results, 1000},  // equal to the best: no new best
        {1001, 2, best, 1001},     // a new best first, the boxes are opened from there
        {10, 1, box, 1001},
        {10, 0, results, 1001},
    };
    // Set after Launch, which would replace it with the saved value.
    Modules::totalScore = 1000;
    int coins = Modules::totalCoin;
    for (const Case& c : cases) {
        // Undoes the previous row, which left its page shown and the main one hidden; otherwise a
        // page still open from before could satisfy the checks.
        for (GameObject* p : {best, box, results}) p->SetActive(false);
        main->SetActive(true);
        // Compared as a difference because the results page serves two rows and its count is not
        // zero the second time.
        const int before = Starts(c.page);
        Modules::scorePlayer = c.score;
        Modules::totalMysteryBox = c.boxes;
        Modules::coinPlayer = 25;
        Modules::HandleGameOver();
        // The running sum grows by 25 a row, so the four runs bank 100 coins in total.
        coins += 25;
        EXPECT_TRUE(c.page->activeSelf()) << c.score;
        EXPECT_FALSE(main->activeSelf()) << c.score;
        EXPECT_EQ(Starts(c.page), before + 1) << c.score;
        EXPECT_EQ(Modules::totalScore, c.bestAfter) << c.score;
        EXPECT_EQ(Modules::totalCoin, coins);
        EXPECT_TRUE(Modules::showScorePlay);
    }
    EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
    // The test makes no save call of its own, so the values read back here were stored by
    // HandleGameOver.
    Launch();
    EXPECT_EQ(Modules::totalScore, 1001);
    EXPECT_EQ(Modules::totalCoin, coins);
}

TEST_F(RunLifecycleTest, ResetReturnsTheRunToItsStartAndTheGuideOnlyWhilePending) {
    GameObject* guide = world_.CreateObject("PanelGameGuide");
    GameObject* text = world_.CreateObject("TextGuide", &guide->transform());
    text->AddComponent<Text>()->text = "old";
    GameObject* arrow = world_.CreateObject("ArrowGuide", &guide->transform());
    // Turned and hidden on purpose, so that an upright, visible arrow later can only come from the
    // reset.
    arrow->transform().SetLocalEulerAngles({0, 0, 90});
    arrow->SetActive(false);
    GameObject* icon = world_.CreateObject("IconItemBuy", &guide->transform());
    icon->AddComponent<UIImage>();
    Modules::panelGameGuide = guide;
    GameObject* buttons = world_.CreateObject("ContainButtonBuy");
    world_.CreateObject("Button", &buttons->transform());
    Modules::containButtonBuy = buttons;

    // Moves the fields checked below away from their starting values, so one that the reset
    // skipped would show. The top speed and the keys are here for the opposite reason: they must
    // keep 1.9 and 7.
    auto dirty = [] {
        Modules::statusGame = StatusGame::over;
        Modules::scorePlayer = 900;
        Modules::coinPlayer = 12;
        Modules::xPointPlayer = 4;
        Modules::timeSaveMe = 3;
        Modules::totalMysteryBox = 2;
        Modules::speedGame = 1.4f;
        Modules::useRocket = true;
        Modules::allowUseHoverbike = false;
        Modules::distanceEnemy = 2;
        Modules::maxSpeedGame = 1.9f;
        Modules::totalKey = 7;
    };
    Modules::gameGuide = "NO";
    dirty();
    Modules::ResetGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::scorePlayer, 0);
    EXPECT_EQ(Modules::coinPlayer, 0);
    EXPECT_EQ(Modules::xPointPlayer, 1);
    EXPECT_EQ(Modules::timeSaveMe, 0);
    EXPECT_EQ(Modules::totalMysteryBox, 0);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f);
    EXPECT_FALSE(Modules::useRocket);
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_FLOAT_EQ(Modules::maxSpeedGame, 1.9f);  // not a run value
    EXPECT_EQ(Modules::totalKey, 7);
    EXPECT_EQ(text->GetComponent<Text>()->text, "old");  // no guide pending: untouched
    EXPECT_FALSE(arrow->activeSelf());
    // A step runs before the children are counted, so a removal put off until then is included.
    world_.Step(0.02f);
    EXPECT_EQ(buttons->transform().childCount(), 0);

    // The second pass looks at the guide alone, so the run values are not spoiled again.
    Modules::gameGuide = "YES";
    Modules::stepGuide = 4;
    Modules::ResetGame();
    EXPECT_EQ(Modules::stepGuide, 0);
    EXPECT_EQ(text->GetComponent<Text>()->text, AllLanguages::playSwipeLeft[0]);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_TRUE(arrow->transform().localRotation() == Quaternion::identity());
    EXPECT_FALSE(icon->GetComponent<UIImage>()->enabled());
}

// Both ends of the range grow by 3 seconds a level. A magnet at level 10 gives 5 + 30 = 35 and 10
// + 30 = 40; the board's 40 to 42 is a base of 10 to 12 plus the same 30.
TEST_F(RunLifecycleTest, PowerUpsLastLongerByThreeSecondsAnUpgrade) {
    struct Case {
        TypeItems item;
        int* level;
        Vector2 range;
    } cases[] = {
        {TypeItems::magnet, &Modules::levelUpgradeMagnet, {35, 40}},
        {TypeItems::hoverboard, &Modules::levelUpgradeSkis, {40, 42}},
        {TypeItems::hoverbike, &Modules::levelUpgradeCable, {35, 40}},
        {TypeItems::sneaker, &Modules::levelUpgradePower, {35, 40}},
        {TypeItems::coin, &Modules::levelUpgradeSkis, {40, 42}},  // other kinds: the board's
    };
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::magnet), Vector2(5, 10));
    for (const Case& c : cases) {
        *c.level = 10;
        EXPECT_EQ(Modules::GetTimeItemUse(c.item), c.range) << static_cast<int>(c.item);
    }
    // The other levels are still at 10, so falling back to the base range shows that the hoverbike
    // reads this level and no other.
    Modules::levelUpgradeCable = 0;
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::hoverbike), Vector2(5, 10));
}

// Distance alone does not decide. The wall at 10 and the gate at 5 are well within reach and
// survive by their flag and type, while the train at 200 survives by being too far away.
TEST_F(RunLifecycleTest, AContinueClearsObstaclesAndPickupsNearTheHeroOnly) {
    world_.AddSystem<PhysicsWorld>();
    GameObject* hero = world_.CreateObject("Hero");
    hero->AddComponent<HeroController>();
    Modules::mainCharacter = hero;
    auto thing = [this](const char* name, float z) {
        GameObject* obj = world_.CreateObject(name);
        obj->transform().SetPosition({0, 1, z});
        obj->AddComponent<BoxCollider>();
        return obj;
    };
    // An obstacle is switched off through its parent; a never-destroyed one stays.
    GameObject* train = world_.CreateObject("Train");
    GameObject* side = thing("TrainSide", 20);
    side->transform().SetParent(&train->transform());
    // The collider belongs to the side, but the object to switch off is the one named here, so the
    // test checks the train itself.
    side->AddComponent<BarrierInformation>()->parentBarrier = train;
    GameObject* wall = thing("Wall", 10);
    wall->AddComponent<BarrierInformation>()->neverDestroy = true;
    GameObject* far = thing("FarTrain", 200);
    far->AddComponent<BarrierInformation>();
    GameObject* coin = thing("Coin", 5);
    coin->AddComponent<ItemInformation>()->typeItem = TypeItems::coin;
    GameObject* gate = thing("Gate", 5);
    gate->AddComponent<ItemInformation>()->typeItem = TypeItems::nextGate;
    world_.Step(0.02f);

    // One key covers just the first continue of a run, so this relies on timeSaveMe being 0.
    Modules::totalKey = 1;
    Modules::speedGame = 0.78f;  // cleared within 78 units
    ASSERT_TRUE(Modules::HandleReborn());
    EXPECT_FALSE(train->activeSelf());
    EXPECT_TRUE(wall->activeSelf());
    EXPECT_TRUE(far->activeSelf());
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_TRUE(gate->activeSelf());
    EXPECT_EQ(hero->GetComponent<HeroController>()->statusHero, StatusHero::run);
}

}  // namespace
}  // namespace qv

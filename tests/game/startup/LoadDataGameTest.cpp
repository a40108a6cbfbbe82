/*
 * Runs the creation step of LoadDataGame against a stored preference set and a chosen date, then
 * checks what was saved and what reached the Modules hub. Launch plays one process start: it
 * reopens the preferences, resets the hub and builds a short-lived world. Because the hub is reset
 * and the preferences are kept, calling it repeatedly imitates successive launches.
 */
#include "game/state/LoadDataGame.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/state/StatePrefsFixture.h"

namespace qv {
namespace {

// The two fields hold results copied out of Launch, whose world is gone by the time the tests look
// at them.
class LoadDataGameTest : public StatePrefsFixture {
protected:
    // The main scene's creation step, as a fresh process would run it.
    void Launch() {
        OpenPrefs();
        Modules::InitDefaults();
        World w;
        GameObject* resources = w.CreateObject("ListResources");
        w.BeginBatch();
        // listResources is assigned after AddComponent returns, so the assignment has to stay
        // inside the batch to be in place when EndBatch runs.
        w.CreateObject("LoadDataGame")->AddComponent<LoadDataGame>()->listResources = resources;
        w.EndBatch();
        listResourcesSet_ = Modules::listResources.get() == resources;
        timeScale_ = Time::timeScale();
    }
    // The fallback of -1 tells a key that was not written from a stored zero.
    static int Stored(const std::string& key) { return PlayerPrefs::GetInt(key, -1); }

    bool listResourcesSet_ = false;
    float timeScale_ = 0;
};

TEST_F(LoadDataGameTest, FirstLaunchCountsOneStartsBothRewardTimersAndLoadsTheSave) {
    SetToday(2024, 3, 7, 9, 30, 15);
    Launch();
    EXPECT_EQ(Stored("SaveTotalUseGame"), 1);
    EXPECT_EQ(Modules::totalUseGame, 1);
    for (const std::string prefix : {"GetSkis", "GetKey"}) {
        EXPECT_EQ(Stored(prefix + "Year"), 2024) << prefix;
        EXPECT_EQ(Stored(prefix + "Day"), 7) << prefix;
        EXPECT_EQ(Stored(prefix + "Minute"), 30) << prefix;
    }
    // The saved data's first-launch values, not the hub's initial ones.
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(Modules::totalHeadStart, 3);
    EXPECT_TRUE(listResourcesSet_);
    EXPECT_FLOAT_EQ(timeScale_, 1);
}

TEST_F(LoadDataGameTest, LaterLaunchesKeepTheTimersAndCountUpToAThousand) {
    SetToday(2024, 3, 7);
    Launch();
    struct Case {
        int stored;
        int expected;
    };
    const Case cases[] = {{1, 2}, {41, 42}, {999, 1000}, {1000, 1000}};
    for (const Case& c : cases) {
        // Overwriting the count makes each case independent of the one before. A stored 41 gives
        // 42, while 1000 stays at 1000.
        PlayerPrefs::SetInt("SaveTotalUseGame", c.stored);
        PlayerPrefs::Save();
        SetToday(2024, 5, 20);
        Launch();
        EXPECT_EQ(Stored("SaveTotalUseGame"), c.expected) << c.stored;
        EXPECT_EQ(Modules::totalUseGame, c.expected) << c.stored;
        // Today is now 20 May, so a day of 7 and a month of 3 can only come from the first launch
        // on 7 March.
        EXPECT_EQ(Stored("GetSkisDay"), 7) << c.stored;
        EXPECT_EQ(Stored("GetKeyMonth"), 3) << c.stored;
    }
}

}  // namespace
}  // namespace qv

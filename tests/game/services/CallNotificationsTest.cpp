#include <gtest/gtest.h>

#include <map>

#include "engine/core/World.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Reminders.h"
#include "game/localization/AllLanguages.h"
#include "game/services/CallNotifications.h"
#include "game/services/DebugLog.h"
#include "game/state/Modules.h"

using namespace qv;

namespace {

// Pending reminders by id, as a device's scheduler keeps them.
class FakeScheduler : public ReminderScheduler {
public:
    std::map<int, Reminder> pending;
    int schedules = 0;
    bool Available() override { return true; }
    void Cancel(int id) override { pending.erase(id); }
    void Schedule(const Reminder& r) override {
        ++schedules;
        pending[r.id] = r;
    }
};

constexpr int kDay = 86400;

// 2026-12-20 is a Sunday; weekday w of that week.
DateTime LaunchOn(int weekday, int hour, int minute = 0) {
    return DateTime::FromParts(2026, 12, 20 + weekday, hour, minute);
}

class CallNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::InitDefaults();
        Reminders::SetCurrent(&scheduler);
        DebugLog::Clear();
    }
    void TearDown() override {
        Reminders::SetCurrent(nullptr);
        Clock::ClearOverride();
    }

    // One launch: a fresh world whose reminder component starts.
    CallNotifications* Launch(bool loop = true) {
        world = std::make_unique<World>();
        auto* c = world->CreateObject("CallNotifications")->AddComponent<CallNotifications>();
        c->dayOfWeek = Everyday("18:00");
        c->loopRemind = loop;
        world->Step(1.0f / 60);
        return c;
    }

    static std::vector<DayOfWeek> Everyday(const char* time) {
        return std::vector<DayOfWeek>(7, DayOfWeek{"", true, time});
    }

    FakeScheduler scheduler;
    std::unique_ptr<World> world;
};

}  // namespace

TEST_F(CallNotificationsTest, LaunchingTwiceLeavesOneReminder) {
    Clock::SetOverride(LaunchOn(2, 10));
    Launch();
    Clock::SetOverride(LaunchOn(3, 10));
    CallNotifications* second = Launch();
    ASSERT_EQ(scheduler.schedules, 2);
    ASSERT_EQ(scheduler.pending.size(), 1u);
    const Reminder& r = scheduler.pending.at(1);
    // It counts from the latest launch: four days on, at 18:00.
    EXPECT_EQ(r.delaySeconds, 4 * kDay + 8 * 3600);
    EXPECT_EQ(second->timeDelay, r.delaySeconds);
    EXPECT_EQ(r.repeatSeconds, r.delaySeconds);
    EXPECT_EQ(r.title, AllLanguages::notifiTitle[Modules::indexLanguage]);
    EXPECT_EQ(r.text, AllLanguages::notifiContent[Modules::indexLanguage]);
    EXPECT_EQ(r.icon, "app_icon");
    EXPECT_EQ(r.color[0], 255);
    EXPECT_EQ(r.color[1], 68);
    EXPECT_EQ(DebugLog::Lines().back(), "=====\nRimind after: 4 days count down: " +
                                            std::to_string(4 * kDay + 8 * 3600) + " secs\n======");
}

TEST_F(CallNotificationsTest, WithoutLoopTheReminderShowsOnce) {
    Clock::SetOverride(LaunchOn(5, 20, 30));
    Launch(false);
    ASSERT_EQ(scheduler.pending.count(1), 1u);
    EXPECT_EQ(scheduler.pending[1].repeatSeconds, 0);
    // A launch after the reminder's hour still keeps four calendar days.
    EXPECT_EQ(scheduler.pending[1].delaySeconds, 4 * kDay - 2 * 3600 - 30 * 60);
}

// Weekends only: Saturday at 10:00, Sunday at 12:00. Each launch day lands on the first
// allowed day at least four days on, at that day's own time.
TEST_F(CallNotificationsTest, DelayForEachWeekday) {
    struct Case {
        int launchDay;
        int days;
        int hour;
    } cases[] = {
        {0, 6, 10},  // Sunday → Saturday
        {1, 5, 10},  // Monday → Saturday
        {2, 4, 10},  // Tuesday → Saturday
        {3, 4, 12},  // Wednesday → Sunday
        {4, 9, 10},  // Thursday: Sunday is three days on → the Saturday after next
        {5, 8, 10},  // Friday → the Saturday after next
        {6, 7, 10},  // Saturday → a week on
    };
    for (const Case& c : cases) {
        CallNotifications n;
        n.dayOfWeek = Everyday("09:00");
        for (int d = 1; d <= 5; ++d) n.dayOfWeek[d].alowRemind = false;
        n.dayOfWeek[6].time = "10:00";
        n.dayOfWeek[0].time = "12:00";
        const DateTime now = LaunchOn(c.launchDay, 9, 15);
        ASSERT_EQ(now.DayOfWeek(), c.launchDay);
        EXPECT_EQ(n.ComputeDelay(now), c.days) << "launch day " << c.launchDay;
        EXPECT_EQ(n.timeDelay, c.days * kDay + (c.hour * 60 - 9 * 60 - 15) * 60)
            << "launch day " << c.launchDay;
        const DateTime due = DateTime::FromWallSeconds(now.WallSeconds() + n.timeDelay);
        EXPECT_TRUE(n.dayOfWeek[due.DayOfWeek()].alowRemind);
    }
}

TEST_F(CallNotificationsTest, UnparsableTimeFallsAtMidnight) {
    CallNotifications n;
    n.dayOfWeek = Everyday("soon");
    EXPECT_EQ(n.ComputeDelay(LaunchOn(1, 13, 20)), 4);
    EXPECT_EQ(n.timeDelay, 4 * kDay - (13 * 60 + 20) * 60);
}

TEST(DayOfWeekTime, ParsesTimesOfDay) {
    const std::pair<const char*, int> cases[] = {
        {"18:00", 18 * 3600},
        {"18:00:30", 18 * 3600 + 30},
        {" 7:05 ", 7 * 3600 + 5 * 60},
        {"6:30 PM", 18 * 3600 + 30 * 60},
        {"12 am", 0},
        {"12:15pm", 12 * 3600 + 15 * 60},
        {"", 0},
        {"18", 0},
        {"25:00", 0},
        {"18:60", 0},
        {"13 pm", 0},
        {"18:00 tomorrow", 0},
        {"-1:00", 0},
    };
    for (const auto& [text, seconds] : cases) EXPECT_EQ(SecondsOfTimeText(text), seconds) << text;
}

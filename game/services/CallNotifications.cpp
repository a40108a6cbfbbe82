#include "game/services/CallNotifications.h"

#include <cstdio>

#include "engine/platform/Reminders.h"
#include "game/localization/AllLanguages.h"
#include "game/services/DebugLog.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

constexpr int kSecondsPerDay = 86400;

int SecondsOfDay(const DateTime& t) {
    return t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace

int CallNotifications::CountToDate(int minDateRemind) const {
    for (int extra = 0; extra < kDaysInWeek; ++extra) {
        const size_t day = static_cast<size_t>((minDateRemind + extra) % kDaysInWeek);
        // A table shorter than a week allows the days it does not list.
        if (day >= dayOfWeek.size() || dayOfWeek[day].alowRemind) return extra;
    }
    return 0;
}

int CallNotifications::SecondOnDate(int index) const {
    static const DayOfWeek kUnlisted;
    const DayOfWeek& entry = index >= 0 && static_cast<size_t>(index) < dayOfWeek.size()
                                 ? dayOfWeek[static_cast<size_t>(index)]
                                 : kUnlisted;
    return SecondsOfTimeText(entry.time) - SecondsOfDay(now_);
}

int CallNotifications::ComputeDelay(const DateTime& now) {
    now_ = now;
    const int today = now.DayOfWeek();
    int first = minDate + today;
    while (first > kDaysInWeek) first -= kDaysInWeek;
    const int days = minDate + CountToDate(first);
    // The time is the reminder day's own: entry (today + days) of the Sunday-first table.
    timeDelay = SecondOnDate((today + days) % kDaysInWeek) + days * kSecondsPerDay;
    // Only a table asking for less than a day ahead can land in the past.
    while (timeDelay <= 0) timeDelay += kDaysInWeek * kSecondsPerDay;
    return days;
}

std::string CallNotifications::LogLine(int days, int delay) {
    return "=====\nRimind after: " + std::to_string(days) +
           " days count down: " + std::to_string(delay) + " secs\n======";
}

void CallNotifications::Start() {
    ReminderScheduler& scheduler = Reminders::Current();
    scheduler.Cancel(kReminderId);

    const DateTime now = Clock::Now();
    const int days = ComputeDelay(now);
    DebugLog::Write(LogLine(days, timeDelay));
    // Where reminders really go out, the player's log shows when the next one is due.
    if (scheduler.Available()) {
        const DateTime due = DateTime::FromWallSeconds(now.WallSeconds() + timeDelay);
        std::fprintf(stderr, "quorvane: next reminder due %04d-%02d-%02d %02d:%02d (in %d s)\n",
                     due.year, due.month, due.day, due.hour, due.minute, timeDelay);
    }

    Reminder reminder;
    reminder.id = kReminderId;
    reminder.delaySeconds = timeDelay;
    reminder.repeatSeconds = loopRemind ? timeDelay : 0;
    const int lang = Modules::indexLanguage;
    reminder.title = AllLanguages::notifiTitle[lang];
    reminder.text = AllLanguages::notifiContent[lang];
    const uint8_t accent[4] = {255, 68, 68, 255};
    std::copy(std::begin(accent), std::end(accent), reminder.color);
    reminder.sound = reminder.vibrate = reminder.lights = true;
    reminder.icon = "app_icon";
    scheduler.Schedule(reminder);
}

}  // namespace qv

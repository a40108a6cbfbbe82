#pragma once
// The reminder that invites the player back: replaced at every launch, due at
// least minDate days later on a day the weekly table allows, at that day's time.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Clock.h"
#include "game/services/DayOfWeek.h"

namespace qv {

class CallNotifications : public Component {
    QV_COMPONENT(CallNotifications)
public:
    // Sunday first: entry i stands for weekday i (Sunday = 0).
    std::vector<DayOfWeek> dayOfWeek;
    int minDate = 4;
    int timeDelay = 10;
    bool loopRemind = true;

    static constexpr int kReminderId = 1;
    static constexpr int kDaysInWeek = 7;

    template <class V>
    void Reflect(V& v) {
        v("dayOfWeek", dayOfWeek)("minDate", minDate)("timeDelay", timeDelay)("loopRemind",
                                                                              loopRemind);
    }

    void Start() override;

    // Extra days from the weekday `minDateRemind` (1-7, 7 standing for Sunday) to the
    // first one whose entry allows reminders; 0 when the table allows none.
    int CountToDate(int minDateRemind) const;
    // Seconds from now to the time of entry `index` today; negative once it has passed.
    int SecondOnDate(int index) const;
    // The whole rule: days ahead (returned) and timeDelay (set).
    int ComputeDelay(const DateTime& now);

    // The exact log line of a scheduled reminder.
    static std::string LogLine(int days, int delay);

private:
    DateTime now_;
};

}  // namespace qv

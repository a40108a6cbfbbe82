#pragma once
// One weekday of the reminder table: may a reminder fall on it, and when.
#include <string>
#include <string_view>

namespace qv {

struct DayOfWeek {
    std::string dayName;
    bool alowRemind = true;
    std::string time = "18:00";

    template <class V>
    void Reflect(V& v) {
        v("dayName", dayName)("alowRemind", alowRemind)("time", time);
    }
};

// Seconds after midnight of a time of day: "18:00", "18:00:30", "6:30 PM", "6 pm".
// A text that does not parse counts as midnight (0).
int SecondsOfTimeText(std::string_view text);

}  // namespace qv

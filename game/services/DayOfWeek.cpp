/*
 * Reads a time of day from left to right with one shared position: up to three numbers split by
 * colons, then an optional AM/PM suffix. Text left over or a value out of range makes the result
 * 0, so callers cannot tell a bad text from midnight.
 */
#include "game/services/DayOfWeek.h"

#include <cctype>

namespace qv {

namespace {

// Takes two digits at most and moves the position past them. In "180" the last 0 is left over and
// then fails as a suffix.
bool ReadNumber(std::string_view s, size_t& at, int& out) {
    size_t start = at;
    out = 0;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])) && at - start < 2)
        out = out * 10 + (s[at++] - '0');
    return at > start;
}

void SkipSpaces(std::string_view s, size_t& at) {
    while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
}

}  // namespace

int SecondsOfTimeText(std::string_view s) {
    size_t at = 0;
    SkipSpaces(s, at);
    int parts[3] = {0, 0, 0};
    int count = 0;
    while (count < 3) {
        // A colon must be followed by a number, so "18:" gives 0.
        if (!ReadNumber(s, at, parts[count])) return 0;
        ++count;
        if (at >= s.size() || s[at] != ':') break;
        ++at;
    }
    SkipSpaces(s, at);
    int hour = parts[0];
    if (at < s.size()) {
        // An AM/PM suffix, and nothing after it.
        std::string rest;
        for (; at < s.size(); ++at)
            if (!std::isspace(static_cast<unsigned char>(s[at])))
                rest += static_cast<char>(std::tolower(static_cast<unsigned char>(s[at])));
        if (rest != "am" && rest != "pm") return 0;
        if (hour < 1 || hour > 12) return 0;
        // The remainder turns 12 into 0 before the afternoon is added: 12 am is hour 0, 12 pm is
        // 12, and "6:30 PM" gives 18 * 3600 + 30 * 60 = 66600.
        hour = hour % 12 + (rest == "pm" ? 12 : 0);
    } else if (count == 1) {
        return 0;  // a bare number is no time of day
    }
    if (hour > 23 || parts[1] > 59 || parts[2] > 59) return 0;
    return hour * 3600 + parts[1] * 60 + parts[2];
}

}  // namespace qv

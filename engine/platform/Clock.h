#pragma once
#include <cstdint>

namespace qv {

// A moment on the local wall clock.
struct DateTime {
    int year = 1970, month = 1, day = 1;  // month 1-12, day 1-31
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;

    int DayOfWeek() const;  // Sunday = 0
    // Seconds since 1970-01-01 00:00 on this wall clock (no zone or daylight-saving shift),
    // so differences are what the wall clock shows.
    double WallSeconds() const;
    // Normalised moment; out-of-range parts (minute 75, day 0) carry over as a calendar would.
    static DateTime FromWallSeconds(double seconds);
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);

    bool operator==(const DateTime&) const = default;
};

// Seconds from `from` to `to`, negative when `to` is earlier.
double SecondsBetween(const DateTime& from, const DateTime& to);

// The local date and time. Tests set it and move it, backwards too; thread-safe.
class Clock {
public:
    static DateTime Now();
    static void SetOverride(const DateTime& localTime);
    static void Advance(double seconds);  // moves the override; starts one at now when none
    static void ClearOverride();
    static bool HasOverride();
};

}  // namespace qv

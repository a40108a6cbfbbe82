/*
 * Converts between calendar fields and a count of wall-clock seconds since 1970, and supplies the
 * current local time. Conversions pass through a day number, which lets out-of-range fields carry
 * over and makes differences simple subtraction. Clock returns system time unless an override is
 * stored; the override stands still until Advance or SetOverride changes it.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <optional>

namespace qv {
namespace {

// Days between 1970-01-01 and a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969
    // with era 4, yoe 369, doy 306 and doe 135080, and the result is 0.
    y -= m <= 2;
    // Division truncates toward zero, so 399 is taken off first to round negative years down: -1
    // gives era -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil. Day 0 gives doe 135080, yoe 369, doy 306 and mp 10, hence January 1;
// the last line adds a year for January and February, giving 1970.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

std::mutex gMutex;
// Guarded by gMutex. Empty means the system clock is used.
std::optional<double> gOverride;  // wall seconds

DateTime SystemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    DateTime d;
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // Before 1970 the remainder is negative; -1 becomes 999.
    d.millisecond = static_cast<int>(ms < 0 ? ms + 1000 : ms);
    return d;
}

}  // namespace

int DateTime::DayOfWeek() const {
    const int64_t days = DaysFromCivil(year, month, day);
    // Sunday is 0, so day 0 gives 4. Earlier dates can leave a negative remainder: day -5 gives
    // -1, then 6, a Saturday.
    const int64_t w = (days + 4) % 7;  // 1970-01-01 was a Thursday
    return static_cast<int>(w < 0 ? w + 7 : w);
}

double DateTime::WallSeconds() const {
    // Month overflow is carried into the year first so FromParts can normalise any input.
    int64_t m0 = static_cast<int64_t>(month) - 1;
    // Month 14 of 2023 becomes February 2024, and month 0 becomes December 2022. The 11 makes
    // negative months round down.
    int64_t y = year + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
    m0 -= (y - year) * 12;
    // The day is added as an offset from the first of the month, so day 0 is the last day of the
    // month before.
    const int64_t days = DaysFromCivil(y, m0 + 1, 1) + (day - 1);
    return static_cast<double>(days) * 86400.0 + hour * 3600.0 + minute * 60.0 + second +
           millisecond / 1000.0;
}

DateTime DateTime::FromWallSeconds(double seconds) {
    // Rounds to the nearest millisecond first, so a fraction such as 0.9999 carries into the
    // seconds.
    const double wholeMs = std::floor(seconds * 1000.0 + 0.5);
    const int64_t totalMs = static_cast<int64_t>(wholeMs);
    int64_t days = totalMs / 86400000;
    int64_t rest = totalMs % 86400000;
    // Keeps the time of day positive: -0.25 s is -250 ms, which becomes 86399750 on day -1, or
    // 23:59:59.750 on 1969-12-31.
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    DateTime d;
    CivilFromDays(days, d.year, d.month, d.day);
    d.hour = static_cast<int>(rest / 3600000);
    d.minute = static_cast<int>(rest / 60000 % 60);
    d.second = static_cast<int>(rest / 1000 % 60);
    d.millisecond = static_cast<int>(rest % 1000);
    return d;
}

// Normalises by a round trip through seconds: 2023-02-30 comes back as March 2.
DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    DateTime d;
    d.year = year;
    d.month = month;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    return FromWallSeconds(d.WallSeconds());
}

// Negative when to is earlier. Every day counts as 86400 seconds, with no regard to time zone
// changes.
double SecondsBetween(const DateTime& from, const DateTime& to) {
    return to.WallSeconds() - from.WallSeconds();
}

DateTime Clock::Now() {
    {
        std::lock_guard lock(gMutex);
        if (gOverride) return DateTime::FromWallSeconds(*gOverride);
    }
    return SystemNow();
}

void Clock::SetOverride(const DateTime& localTime) {
    std::lock_guard lock(gMutex);
    gOverride = localTime.WallSeconds();
}

void Clock::Advance(double seconds) {
    const DateTime now = SystemNow();
    std::lock_guard lock(gMutex);
    // Without an override, the first call starts from the system time and freezes the clock there
    // plus seconds. Later calls add to the stored value.
    gOverride = gOverride.value_or(now.WallSeconds()) + seconds;
}

void Clock::ClearOverride() {
    std::lock_guard lock(gMutex);
    gOverride.reset();
}

bool Clock::HasOverride() {
    std::lock_guard lock(gMutex);
    return gOverride.has_value();
}

}  // namespace qv

#include "content/services/PlatformServices.h"

#include "engine/core/World.h"
#include "game/online/GetCountryPlayer.h"
#include "game/services/CallNotifications.h"
#include "game/services/Recorder.h"

namespace qv {

namespace {

// Any day of the week, in the early evening, when a player is likely free.
void BuildReminder(World& w) {
    auto* reminder = w.CreateObject("CallNotifications")->AddComponent<CallNotifications>();
    static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    for (const char* day : kDays) reminder->dayOfWeek.push_back({day, true, "18:00"});
}

}  // namespace

void BuildPlatformServices(World& w) {
    w.CreateObject("GetCountryPlayer")->AddComponent<GetCountryPlayer>();
    w.CreateObject("Recorder")->AddComponent<Recorder>();
    BuildReminder(w);
}

}  // namespace qv

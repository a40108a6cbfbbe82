/*
 * Hands out the installed reminder backend, or a shared one that ignores every request, so callers
 * never have to test for null.
 */
#include "engine/platform/Reminders.h"

namespace qv {

namespace {

class NoReminders : public ReminderScheduler {
public:
    // False is the caller's only hint that Schedule will drop its reminder.
    bool Available() override { return false; }
    void Cancel(int) override {}
    void Schedule(const Reminder&) override {}
};

ReminderScheduler*& Installed() {
    static ReminderScheduler* scheduler = nullptr;
    return scheduler;
}

}  // namespace

ReminderScheduler& Reminders::Current() {
    static NoReminders none;
    ReminderScheduler* installed = Installed();
    return installed ? *installed : none;
}

void Reminders::SetCurrent(ReminderScheduler* scheduler) {
    Installed() = scheduler;
}

}  // namespace qv

#pragma once
// Reminders as transient systemd user timers: unit quorvane-reminder-<id>,
// whose service runs notify-send. Needs a running user service manager.
#include <string>
#include <vector>

#include "engine/platform/Reminders.h"

namespace qv {

class SystemdReminders : public ReminderScheduler {
public:
    bool Available() override;
    void Cancel(int id) override;
    void Schedule(const Reminder& reminder) override;

    static std::string UnitName(int id);
    // The systemd-run command line for a reminder, one argument per element.
    static std::vector<std::string> ScheduleCommand(const Reminder& reminder);

private:
    int available_ = -1;  // -1: not checked yet
};

// Runs a program with arguments (no shell), waits for it at most `timeoutMs`,
// and answers its exit status; -1 when it could not run or was stopped.
int RunProgram(const std::vector<std::string>& argv, int timeoutMs);

}  // namespace qv

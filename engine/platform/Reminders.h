#pragma once
// Local reminders: a notification the desktop shows some time after the game
// has quit. One interface, one real backend (SystemdReminders, a transient
// systemd user timer that runs notify-send), which the game's executable
// installs; tests install their own. Until one is installed nothing is scheduled.
#include <cstdint>
#include <memory>
#include <string>

namespace qv {

struct Reminder {
    int id = 1;
    int64_t delaySeconds = 0;   // from now to the first showing
    int64_t repeatSeconds = 0;  // 0: shown once
    std::string title;
    std::string text;
    uint8_t color[4] = {255, 255, 255, 255};  // accent, RGBA
    bool sound = true, vibrate = true, lights = true;
    std::string icon;  // icon resource name
};

class ReminderScheduler {
public:
    virtual ~ReminderScheduler() = default;
    virtual bool Available() = 0;
    virtual void Cancel(int id) = 0;
    virtual void Schedule(const Reminder& reminder) = 0;
};

class Reminders {
public:
    // The installed backend, or one that is never available.
    static ReminderScheduler& Current();
    // nullptr uninstalls. The caller keeps ownership.
    static void SetCurrent(ReminderScheduler* scheduler);
};

}  // namespace qv

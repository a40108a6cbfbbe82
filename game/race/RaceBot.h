#pragma once
// Starts an opponent of our own for a player alone: the executable hands the
// game a launcher that starts a second, hidden game process which searches
// for a room and races. Without one the offer is not made.
#include <functional>

namespace qv {

class RaceBot {
public:
    RaceBot() = delete;
    // Returns false when the bot could not be started.
    using Launcher = std::function<bool()>;
    static void SetLauncher(Launcher launcher) { Slot() = std::move(launcher); }
    static bool available() { return static_cast<bool>(Slot()); }
    static bool Launch() { return Slot() && Slot()(); }

private:
    static Launcher& Slot() {
        static Launcher launcher;
        return launcher;
    }
};

}  // namespace qv

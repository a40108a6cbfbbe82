#pragma once
#include <functional>
#include <string>

namespace qv {

// Process-wide application services: quit, browser, frame pacing settings, data directory.
class Application {
public:
    static void Quit();  // the frame loop reads QuitRequested() and ends
    static bool QuitRequested();
    static void ResetQuit();

    // Opens an http, https or mailto address in the desktop's browser or mail program.
    // False when the address is refused or the opener could not be started.
    static bool OpenURL(const std::string& url);
    static bool IsOpenableURL(const std::string& url);
    // Replaces the desktop opener (headless runs, tests); nullptr restores xdg-open.
    static void SetURLOpener(std::function<bool(const std::string&)> opener);

    static int targetFrameRate();  // -1: as fast as vertical sync allows
    static void setTargetFrameRate(int fps);
    static int vSyncCount();
    static void setVSyncCount(int count);

    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int sleepTimeout();  // stored only: a desktop has no screen-sleep control
    static void setSleepTimeout(int value);

    // $XDG_DATA_HOME/quorvane, else ~/.local/share/quorvane.
    static std::string DefaultDataDir();
    static const std::string& dataDir();  // DefaultDataDir() until set
    static void setDataDir(const std::string& path);
    // Creates the directory if needed and proves it writable by writing a file there.
    static bool EnsureDataDir(const std::string& path, std::string& error);
};

}  // namespace qv

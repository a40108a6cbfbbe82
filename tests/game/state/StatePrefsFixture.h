#pragma once
// A fresh data directory, device and hub for every test of the saved data.
// Launch() behaves like a new process: it reopens the preference file from disk.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Preferences.h"
#include "game/state/Modules.h"

namespace qv {

class StatePrefsFixture : public ::testing::Test {
protected:
    // 32 hex digits; the saved data is keyed by its first five.
    static constexpr const char* kDeviceId = "c0ffe000000000000000000000000001";

    void SetUp() override {
        char pattern[] = "/tmp/qv-state-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        SetDevice(kDeviceId);
        SetLanguage("English");
        SetToday(2024, 3, 7);
        OpenPrefs();
        Modules::InitDefaults();
    }

    void TearDown() override {
        PlayerPrefs::SetCurrent(nullptr);
        prefs_.reset();
        Device::SetLanguageOverride("");
        Clock::ClearOverride();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A device with this identifier (32 hex digits) owns the data directory.
    void SetDevice(const std::string& id) {
        std::ofstream(dir_ + "/device-id") << id << "\n";
        std::string error;
        ASSERT_TRUE(Device::Init(dir_, error)) << error;
        ASSERT_EQ(Device::UniqueIdentifier(), id);
    }
    static void SetLanguage(const std::string& language) {
        ASSERT_TRUE(Device::SetLanguageOverride(language));
    }
    static void SetToday(int year, int month, int day, int hour = 10, int minute = 0,
                         int second = 0) {
        Clock::SetOverride(DateTime::FromParts(year, month, day, hour, minute, second));
    }

    std::string prefsPath() const { return dir_ + "/prefs.txt"; }

    void OpenPrefs() {
        PlayerPrefs::SetCurrent(nullptr);
        prefs_.reset();  // flushes
        prefs_ = std::make_unique<Preferences>();
        ASSERT_TRUE(prefs_->Open(prefsPath()));
        PlayerPrefs::SetCurrent(prefs_.get());
    }

    // A new process: the file read again, a fresh hub, then the loader's read.
    void Launch() {
        OpenPrefs();
        Modules::InitDefaults();
        Modules::LoadDataSave();
    }

    std::string dir_;
    std::unique_ptr<Preferences> prefs_;
};

}  // namespace qv

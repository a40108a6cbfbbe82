#pragma once
#include <string>

namespace qv {

class Preferences;

// Static-style access to the current preference storage. With no storage set every call does
// nothing and every read returns its default.
class PlayerPrefs {
public:
    static void SetCurrent(Preferences* prefs);
    static Preferences* Current();

    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static bool Save();  // flushes to disk; false when the write failed
};

}  // namespace qv

/*
 * Guards one unowned storage pointer and forwards each call to it, so callers can use preferences
 * without holding the storage.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/platform/Preferences.h"

namespace qv {
namespace {
// Not owned: it must be set back to null before the storage is destroyed, because any non-null
// value is dereferenced by the calls below.
Preferences* gCurrent = nullptr;
}

void PlayerPrefs::SetCurrent(Preferences* prefs) {
    gCurrent = prefs;
}
Preferences* PlayerPrefs::Current() {
    return gCurrent;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (gCurrent) gCurrent->SetString(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return gCurrent ? gCurrent->GetString(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    if (gCurrent) gCurrent->SetInt(key, value);
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return gCurrent ? gCurrent->GetInt(key, defaultValue) : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return gCurrent && gCurrent->HasKey(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (gCurrent) gCurrent->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    if (gCurrent) gCurrent->DeleteAll();
}

bool PlayerPrefs::Save() {
    // Without a storage this is false too, the same answer as a failed write.
    return gCurrent && gCurrent->Flush();
}

}  // namespace qv

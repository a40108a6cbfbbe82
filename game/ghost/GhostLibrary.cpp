/*
 * Maps ghost keys to files under the data directory and loads, saves and lists them. Loading and
 * saving check the key before a path is built from it, and report failure through the return value
 * and the error text.
 */
#include "game/ghost/GhostLibrary.h"

#include <algorithm>
#include <filesystem>

#include "engine/platform/Application.h"
#include "game/ghost/GhostRecorder.h"

namespace qv::ghostlib {

namespace {
constexpr const char* kExtension = ".qvghost";
}

std::string Dir() {
    return Application::dataDir() + "/ghosts";
}

bool LoadOwnBest(GhostTrack& out, std::string& error) {
    return LoadGhostTrack(GhostRecorder::DefaultBestPath(), out, error);
}

// The ranges are spelled out so the locale has no say. "run_12-a" passes; "../x" fails at its
// first dot, and an empty key or one of 65 characters is refused.
bool ValidKey(const std::string& key) {
    return !key.empty() && key.size() <= 64 && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '-' || c == '_';
    });
}

// Does not check the key itself: callers run ValidKey first.
std::string CachePath(const std::string& key) {
    return Dir() + "/cache/" + key + kExtension;
}

bool LoadCached(const std::string& key, GhostTrack& out, std::string& error) {
    if (!ValidKey(key)) {
        error = "bad ghost name";
        return false;
    }
    return LoadGhostTrack(CachePath(key), out, error);
}

bool SaveCached(const std::string& key, const GhostTrack& track, std::string& error) {
    if (!ValidKey(key)) {
        error = "bad ghost name";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(Dir() + "/cache", ec);
    return SaveGhostTrack(CachePath(key), track, error);
}

std::vector<std::string> CachedKeys() {
    std::vector<std::string> keys;
    std::error_code ec;
    // With the error code, a cache directory that does not exist yet gives an empty list instead
    // of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(Dir() + "/cache", ec)) {
        const std::filesystem::path& p = entry.path();
        if (p.extension() == kExtension && ValidKey(p.stem().string()))
            keys.push_back(p.stem().string());
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace qv::ghostlib

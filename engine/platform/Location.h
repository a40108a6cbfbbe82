#pragma once
// The device's position, as a phone's location service gives it: the player's
// permission, start, stop, a status and the last fix. The real backend is
// GeoClue2 over D-Bus; tests install their own. Everything is read on the main
// thread; the backend works in the background.
#include <string>

namespace qv {

enum class LocationStatus { Stopped, Initializing, Running, Failed };

struct LocationData {
    float latitude = 0;  // degrees
    float longitude = 0;
};

class LocationBackend {
public:
    virtual ~LocationBackend() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual LocationStatus status() = 0;
    virtual LocationData lastData() = 0;
};

class Location {
public:
    // The player's "Use my location" setting, a saved preference; off until switched on.
    static constexpr const char* kPermissionKey = "SaveUseLocation";
    static bool isEnabledByUser();
    static void SetEnabledByUser(bool enabled);

    static void Start();
    static void Stop();
    static LocationStatus status();
    static LocationData lastData();

    // Replaces the GeoClue backend (tests); nullptr restores it. The caller keeps ownership.
    static void SetBackend(LocationBackend* backend);
};

}  // namespace qv

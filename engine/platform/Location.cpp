/*
 * Forwards each position call to whichever backend is chosen at that moment, and keeps the
 * player's permission as an integer preference that Start does not consult.
 */
#include "engine/platform/Location.h"

#include "engine/platform/GeoClueLocation.h"
#include "engine/platform/PlayerPrefs.h"

namespace qv {

namespace {

LocationBackend*& Installed() {
    static LocationBackend* backend = nullptr;
    return backend;
}

// The GeoClue object is built on the first call even when another backend is installed, and lives
// until the program exits.
LocationBackend& Backend() {
    static GeoClueLocation geoclue;
    LocationBackend* installed = Installed();
    return installed ? *installed : geoclue;
}

}  // namespace

bool Location::isEnabledByUser() {
    return PlayerPrefs::GetInt(kPermissionKey, 0) != 0;
}

void Location::SetEnabledByUser(bool enabled) {
    PlayerPrefs::SetInt(kPermissionKey, enabled ? 1 : 0);
    PlayerPrefs::Save();
}

void Location::Start() {
    Backend().Start();
}

void Location::Stop() {
    Backend().Stop();
}

LocationStatus Location::status() {
    return Backend().status();
}

LocationData Location::lastData() {
    return Backend().lastData();
}

void Location::SetBackend(LocationBackend* backend) {
    Installed() = backend;
}

}  // namespace qv

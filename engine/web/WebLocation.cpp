// The page's location backend: the browser asks the player itself, and the game's
// country comes from the language when no fix arrives; this one reports failure.
#include "engine/platform/GeoClueLocation.h"

namespace qv {

GeoClueLocation::~GeoClueLocation() = default;

void GeoClueLocation::Start() {
    std::lock_guard lock(mutex_);
    status_ = LocationStatus::Failed;
}

void GeoClueLocation::Stop() {
    std::lock_guard lock(mutex_);
    status_ = LocationStatus::Stopped;
}

LocationStatus GeoClueLocation::status() {
    std::lock_guard lock(mutex_);
    return status_;
}

LocationData GeoClueLocation::lastData() {
    std::lock_guard lock(mutex_);
    return data_;
}

void GeoClueLocation::Report(LocationStatus status, LocationData data) {
    std::lock_guard lock(mutex_);
    status_ = status;
    data_ = data;
}

}  // namespace qv

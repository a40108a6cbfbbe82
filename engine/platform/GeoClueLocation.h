#pragma once
// The location service over GeoClue2 (the desktop's D-Bus location service).
// A worker thread runs its own GLib main context for the asynchronous calls;
// the game polls the status and the last fix.
#include <atomic>
#include <mutex>
#include <thread>

#include "engine/platform/Location.h"

namespace qv {

class GeoClueLocation : public LocationBackend {
public:
    ~GeoClueLocation() override;
    void Start() override;
    void Stop() override;
    LocationStatus status() override;
    LocationData lastData() override;

    // Called on the worker by the GeoClue callbacks.
    void Report(LocationStatus status, LocationData data);

private:
    void Run();

    std::thread worker_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    LocationStatus status_ = LocationStatus::Stopped;  // guarded
    LocationData data_;                                // guarded
    void* context_ = nullptr;                          // GMainContext*, guarded
};

}  // namespace qv

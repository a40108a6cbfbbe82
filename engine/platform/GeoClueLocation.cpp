/*
 * Fetches the device's position from GeoClue on a worker thread and keeps the latest answer for
 * the game to poll. Start launches the worker, whose GLib callbacks pass results through Report
 * into fields guarded by a mutex. Stop raises a flag, wakes the worker's main context and waits
 * for the thread to end. After a failure the worker stays in its loop, so a new try takes Stop and
 * then Start.
 */
#include "engine/platform/GeoClueLocation.h"

#include <geoclue.h>

#include <chrono>
#include <memory>
#include <thread>

namespace qv {

namespace {

constexpr const char* kDesktopId = "quorvane";

struct Session {
    GeoClueLocation* owner;
    GClueSimple* simple = nullptr;
    // Set on success and failure alike; while it is false, GLib may still call back with this
    // session's address.
    bool ready = false;  // the start call has answered
};

void ReportFix(Session& s) {
    GClueLocation* fix = gclue_simple_get_location(s.simple);
    if (!fix) return;
    LocationData data;
    data.latitude = static_cast<float>(gclue_location_get_latitude(fix));
    data.longitude = static_cast<float>(gclue_location_get_longitude(fix));
    s.owner->Report(LocationStatus::Running, data);
}

void OnLocationChanged(GObject*, GParamSpec*, gpointer user) {
    ReportFix(*static_cast<Session*>(user));
}

void OnSimpleReady(GObject*, GAsyncResult* result, gpointer user) {
    auto& s = *static_cast<Session*>(user);
    s.ready = true;
    GError* error = nullptr;
    s.simple = gclue_simple_new_finish(result, &error);
    if (!s.simple) {
        // Cancelled by Stop, or no service, no permission, no fix.
        if (error) g_error_free(error);
        s.owner->Report(LocationStatus::Failed, {});
        return;
    }
    g_signal_connect(s.simple, "notify::location", G_CALLBACK(OnLocationChanged), &s);
    ReportFix(s);
}

}  // namespace

GeoClueLocation::~GeoClueLocation() {
    Stop();
}

// Results are dropped once stopping, so the failure caused by cancelling cannot overwrite Stopped.
// A status other than Running keeps the last fix.
void GeoClueLocation::Report(LocationStatus status, LocationData data) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    status_ = status;
    if (status == LocationStatus::Running) data_ = data;
}

void GeoClueLocation::Start() {
    if (worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        status_ = LocationStatus::Initializing;
    }
    // Must be cleared before the thread starts: left over from an earlier Stop, it would end the
    // loop at once and make Report drop every answer.
    stopping_ = false;
    worker_ = std::thread([this] { Run(); });
}

void GeoClueLocation::Stop() {
    if (!worker_.joinable()) return;
    {
        // The worker clears context_ under this same lock before releasing the context, so the
        // wake-up cannot touch a freed one. The lock must be gone before join, because the worker
        // needs it to finish.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (context_) g_main_context_wakeup(static_cast<GMainContext*>(context_));
        status_ = LocationStatus::Stopped;
    }
    worker_.join();
}

LocationStatus GeoClueLocation::status() {
    std::lock_guard lock(mutex_);
    return status_;
}

LocationData GeoClueLocation::lastData() {
    std::lock_guard lock(mutex_);
    return data_;
}

void GeoClueLocation::Run() {
    GMainContext* context = g_main_context_new();
    // Asynchronous GIO calls answer on the context that is the thread's default when they begin,
    // so this must come before gclue_simple_new.
    g_main_context_push_thread_default(context);
    {
        std::lock_guard lock(mutex_);
        context_ = context;
    }
    GCancellable* cancel = g_cancellable_new();
    auto session = std::make_unique<Session>(Session{this});
    gclue_simple_new(kDesktopId, GCLUE_ACCURACY_LEVEL_CITY, cancel, OnSimpleReady, session.get());
    while (!stopping_) g_main_context_iteration(context, TRUE);

    // Let the cancelled call answer so its callback never sees a dead session.
    g_cancellable_cancel(cancel);
    // Bounds how long Stop can block on a service that does not answer. The iterations no longer
    // wait for events, so the deadline is checked about every 5 ms.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!session->ready && std::chrono::steady_clock::now() < end) {
        if (!g_main_context_iteration(context, FALSE))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (session->simple) {
        // Others may still hold the object after the unref, so the handler is removed before its
        // session is freed.
        g_signal_handlers_disconnect_by_data(session->simple, session.get());
        g_object_unref(session->simple);
    }
    // A call that never answered still points at its session: leave it be.
    if (!session->ready) (void)session.release();
    g_object_unref(cancel);
    {
        std::lock_guard lock(mutex_);
        context_ = nullptr;
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
}

}  // namespace qv

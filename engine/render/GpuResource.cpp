/*
 * Gives each asset a unique id and tells every live queue when that id dies. Constructors draw ids
 * from one counter, destruction and move assignment release them, and a device collects them by
 * draining its queue. The counter and the queue list are unguarded globals.
 */
#include "engine/render/GpuResource.h"

#include <algorithm>

namespace qv {

namespace {
uint64_t g_nextId = 1;
std::vector<GpuReleaseQueue*>& Queues() {
    static std::vector<GpuReleaseQueue*> queues;
    return queues;
}
}  // namespace

GpuResource::GpuResource() : id_(g_nextId++) {}
GpuResource::GpuResource(const GpuResource&) : id_(g_nextId++) {}
// The target keeps its id, so a device refreshes its existing copy because of the new version.
GpuResource& GpuResource::operator=(const GpuResource&) {
    ++version_;
    return *this;
}
// The id travels with the data; the moved-from husk starts over as a new asset.
GpuResource::GpuResource(GpuResource&& o) noexcept : id_(o.id_), version_(o.version_) {
    o.id_ = g_nextId++;
}
GpuResource& GpuResource::operator=(GpuResource&& o) noexcept {
    if (this != &o) {
        // The old id is about to be overwritten, and no destructor would report it later.
        GpuReleaseQueue::Release(id_);
        id_ = o.id_;
        version_ = o.version_;
        o.id_ = g_nextId++;
    }
    return *this;
}
GpuResource::~GpuResource() {
    GpuReleaseQueue::Release(id_);
}

GpuReleaseQueue::GpuReleaseQueue() {
    Queues().push_back(this);
}
GpuReleaseQueue::~GpuReleaseQueue() {
    std::erase(Queues(), this);
}

std::vector<uint64_t> GpuReleaseQueue::Drain() {
    std::vector<uint64_t> out;
    // Swapping empties the queue, so an id is handed out once.
    out.swap(released_);
    return out;
}

void GpuReleaseQueue::Release(uint64_t id) {
    for (GpuReleaseQueue* q : Queues()) q->released_.push_back(id);
}

}  // namespace qv

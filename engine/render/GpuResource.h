#pragma once
// Identity of a CPU-side asset that a render device mirrors on the GPU. The device
// keeps its copy keyed by id and refreshes it when the version moves on; when the
// asset dies its id is queued and the device frees the copy at the next frame.
#include <cstdint>
#include <vector>

namespace qv {

class GpuResource {
public:
    uint64_t resourceId() const { return id_; }
    uint32_t version() const { return version_; }
    // Call after editing the CPU data so the device uploads it again.
    void MarkChanged() { ++version_; }

protected:
    GpuResource();
    GpuResource(const GpuResource&);
    GpuResource& operator=(const GpuResource&);
    GpuResource(GpuResource&&) noexcept;
    GpuResource& operator=(GpuResource&&) noexcept;
    ~GpuResource();

private:
    uint64_t id_;
    uint32_t version_ = 1;
};

// Ids of dead assets for one device; every live queue hears of every death.
// Main thread only.
class GpuReleaseQueue {
public:
    GpuReleaseQueue();
    ~GpuReleaseQueue();
    GpuReleaseQueue(const GpuReleaseQueue&) = delete;
    GpuReleaseQueue& operator=(const GpuReleaseQueue&) = delete;
    std::vector<uint64_t> Drain();

private:
    friend class GpuResource;
    static void Release(uint64_t id);
    std::vector<uint64_t> released_;
};

}  // namespace qv

/*
 * Shares job indices among threads, the calling one included, through an atomic counter.
 */
#include "engine/audio/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace qv {

void ParallelFor(size_t count, const std::function<void(size_t)>& job) {
    // hardware_concurrency() may return 0 when unknown, hence the minimum of one.
    size_t workers = std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    if (workers <= 1) {
        for (size_t i = 0; i < count; ++i) job(i);
        return;
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) job(i);
    };
    std::vector<std::thread> threads;
    threads.reserve(workers - 1);
    for (size_t w = 1; w < workers; ++w) threads.emplace_back(work);
    work();
    // Joining before returning is required: the workers use next and job by reference.
    for (std::thread& t : threads) t.join();
}

}  // namespace qv

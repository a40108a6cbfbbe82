#pragma once
// Runs independent jobs on the machine's cores: building sounds at start is
// pure number crunching that splits cleanly. Each job writes only its own
// result, so the output is the same whatever the number of cores.
#include <cstddef>
#include <functional>

namespace qv {

// Calls job(i) for every i in [0, count) and returns when all are done. Jobs
// are taken in index order, so put the longest first.
void ParallelFor(size_t count, const std::function<void(size_t)>& job);

}  // namespace qv

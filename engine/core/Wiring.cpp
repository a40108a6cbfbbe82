#include "engine/core/Wiring.h"

#include <atomic>
#include <cstdio>

#include "engine/core/GameObject.h"

namespace qv::wiring {

namespace {
std::atomic<int> gReports{0};
}

void Report(const char* function, const GameObject* object, const std::string& problem) {
    // A mistake in a per-frame path would otherwise flood the log.
    const int n = ++gReports;
    if (n > 50) return;
    std::fprintf(stderr, "wiring: %s on '%s': %s%s\n", function,
                 object ? object->name().c_str() : "(no object)", problem.c_str(),
                 n == 50 ? " (further reports suppressed)" : "");
}

int reports() {
    return gReports.load();
}

}  // namespace qv::wiring

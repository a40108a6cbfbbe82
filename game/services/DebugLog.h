#pragma once
// The developers' log (a phone's device log): lines that are never shown to the
// player. The latest lines are kept for tests and tools; with QV_DEBUG_LOG set
// in the environment they also go to standard error.
#include <deque>
#include <string>

namespace qv {

class DebugLog {
public:
    DebugLog() = delete;
    static void Write(const std::string& line);
    // Oldest first; at most kKeep lines.
    static const std::deque<std::string>& Lines();
    static void Clear();

    static constexpr size_t kKeep = 256;
};

}  // namespace qv

/*
 * Keeps the log in one bounded queue for the whole process, dropping the oldest lines, with no
 * locking of its own.
 */
#include "game/services/DebugLog.h"

#include <cstdio>
#include <cstdlib>

namespace qv {

namespace {

std::deque<std::string>& Store() {
    static std::deque<std::string> lines;
    return lines;
}

bool Echo() {
    // The environment is read once, at the first Write; unset, empty or "0" means no echo.
    static const bool echo = [] {
        const char* v = std::getenv("QV_DEBUG_LOG");
        return v && *v && std::string(v) != "0";
    }();
    return echo;
}

}  // namespace

void DebugLog::Write(const std::string& line) {
    std::deque<std::string>& lines = Store();
    lines.push_back(line);
    while (lines.size() > kKeep) lines.pop_front();
    if (Echo()) std::fprintf(stderr, "%s\n", line.c_str());
}

// Returns the live queue, so a later Write or Clear changes what the caller sees.
const std::deque<std::string>& DebugLog::Lines() {
    return Store();
}

void DebugLog::Clear() {
    Store().clear();
}

}  // namespace qv

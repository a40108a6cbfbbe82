#pragma once
// The mission and challenge definitions offered by the score server, read from a data file;
// each day offers one of each, in turn.
#include <chrono>
#include <string>
#include <vector>

#include "server/protocol/Records.h"

namespace qv::score {

class DailyCatalogue {
public:
    // Error text naming the file and the bad entry, empty on success.
    std::string Load(const std::string& path);
    std::string LoadText(const std::string& text, const std::string& source);

    // The record for the UTC day of `now`; "null" when the catalogue has none.
    std::string MissionFor(std::chrono::system_clock::time_point now) const;
    std::string ChallengeFor(std::chrono::system_clock::time_point now) const;

    size_t missionCount() const { return missions_.size(); }
    size_t challengeCount() const { return challenges_.size(); }

private:
    std::vector<protocol::MissionRecord> missions_;
    std::vector<protocol::ChallengeRecord> challenges_;
};

// "2024-05-17" for the UTC day of `now`.
std::string DayText(std::chrono::system_clock::time_point now);

}  // namespace qv::score

#pragma once
// Field joining and the daily mission and challenge records ("id;date;..." texts).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::protocol {

std::vector<std::string> SplitFields(std::string_view text, char separator = ';');
std::string JoinFields(const std::vector<std::string>& fields, char separator = ';');

// Reward kinds of missions, challenges, mystery boxes and the bonus road.
enum class RewardKind { Coins = 0, Keys = 1, Hoverboards = 2, HeadStarts = 3, ScoreBoosters = 4 };
inline constexpr int kRewardKindCount = 5;

// Six fields: id; date; mission item index; pickups required; reward kind; reward amount.
struct MissionRecord {
    std::string id;
    std::string date;
    int item = 0;
    int count = 0;
    int rewardKind = 0;
    int rewardAmount = 0;

    std::string ToText() const;
    // Strict: exactly six fields and plain decimal numbers.
    static std::optional<MissionRecord> Parse(std::string_view text);
};

// Five fields: id; date; word; reward kind; "min,max" (the amount is drawn from [min, max)).
struct ChallengeRecord {
    std::string id;
    std::string date;
    std::string word;
    int rewardKind = 0;
    int rewardMin = 0;
    int rewardMax = 0;

    std::string ToText() const;
    static std::optional<ChallengeRecord> Parse(std::string_view text);
};

// Plain decimal digits only (no sign, no spaces), at most nine of them.
std::optional<int> ParseSmallNumber(std::string_view text);

}  // namespace qv::protocol

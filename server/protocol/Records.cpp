/*
 * Splits and joins separated texts, and builds the mission and challenge records on top of that.
 * Each Parse first checks the field count and then the numbers, and gives a record only when all
 * of them pass. Joining does not escape anything, so a separator inside an id, date or word
 * changes the count and makes Parse refuse the text.
 */
#include "server/protocol/Records.h"

namespace qv::protocol {

// Gives one field more than there are separators, empty ones included: "a;;b" has three fields and
// an empty text has one empty field.
std::vector<std::string> SplitFields(std::string_view text, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            fields.emplace_back(text.substr(start));
            return fields;
        }
        fields.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string JoinFields(const std::vector<std::string>& fields, char separator) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += separator;
        out += fields[i];
    }
    return out;
}

std::optional<int> ParseSmallNumber(std::string_view text) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string MissionRecord::ToText() const {
    return JoinFields({id, date, std::to_string(item), std::to_string(count),
                       std::to_string(rewardKind), std::to_string(rewardAmount)});
}

std::optional<MissionRecord> MissionRecord::Parse(std::string_view text) {
    std::vector<std::string> f = SplitFields(text);
    if (f.size() != 6) return std::nullopt;
    auto item = ParseSmallNumber(f[2]), count = ParseSmallNumber(f[3]);
    auto kind = ParseSmallNumber(f[4]), amount = ParseSmallNumber(f[5]);
    if (!item || !count || !kind || !amount) return std::nullopt;
    return MissionRecord{f[0], f[1], *item, *count, *kind, *amount};
}

std::string ChallengeRecord::ToText() const {
    return JoinFields({id, date, word, std::to_string(rewardKind),
                       std::to_string(rewardMin) + "," + std::to_string(rewardMax)});
}

std::optional<ChallengeRecord> ChallengeRecord::Parse(std::string_view text) {
    std::vector<std::string> f = SplitFields(text);
    if (f.size() != 5) return std::nullopt;
    // The fifth field is split again by comma: "100,200" becomes rewardMin 100 and rewardMax 200.
    // Their order is not compared here.
    std::vector<std::string> range = SplitFields(f[4], ',');
    if (range.size() != 2) return std::nullopt;
    auto kind = ParseSmallNumber(f[3]);
    auto lo = ParseSmallNumber(range[0]), hi = ParseSmallNumber(range[1]);
    if (!kind || !lo || !hi) return std::nullopt;
    return ChallengeRecord{f[0], f[1], f[2], *kind, *lo, *hi};
}

}  // namespace qv::protocol

/*
 * Loads missions and challenges from JSON, checks each entry, and picks one of each for a UTC day
 * by the day number modulo the list's length. Load passes the file's text to LoadText, which
 * builds both lists aside and replaces the current ones only when all entries pass, so a bad file
 * leaves the earlier catalogue in place. The pick depends only on the day and the list, so servers
 * with the same file agree, while adding or removing an entry shifts the rotation. Nothing here
 * locks, so loading must not overlap with lookups on other threads.
 */
#include "server/score/DailyCatalogue.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "server/protocol/ScoreProtocol.h"

namespace qv::score {

namespace {

using nlohmann::json;

// Whole days since 1970-01-01 UTC; floor also rounds earlier times down instead of towards zero.
int64_t DayNumber(std::chrono::system_clock::time_point now) {
    return std::chrono::floor<std::chrono::days>(now).time_since_epoch().count();
}

// Ids and words end up inside ";"-separated records, so they are kept to plain characters.
bool IsRecordId(const std::string& s) {
    // The length limits here and in IsWord are spelled out again in the error texts of ReadMission
    // and ReadChallenge, so change them together.
    if (s.empty() || s.size() > 32) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_'))
            return false;
    return true;
}

bool IsWord(const std::string& s) {
    if (s.empty() || s.size() > 16) return false;
    for (char c : s)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

// Reads a whole number in [lo, hi] or records why not.
bool ReadInt(const json& entry, const char* key, int lo, int hi, int& out, std::string& error) {
    auto it = entry.find(key);
    // A number written as 3.0 is parsed as floating point and refused here.
    if (it == entry.end() || !it->is_number_integer()) {
        error = std::string("\"") + key + "\" must be a whole number";
        return false;
    }
    // Read as 64 bits before the range check, so 4294967297 is refused instead of wrapping to 1 in
    // an int.
    int64_t v = it->get<int64_t>();
    if (v < lo || v > hi) {
        error = std::string("\"") + key + "\" must be from " + std::to_string(lo) + " to " +
                std::to_string(hi);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool ReadText(const json& entry, const char* key, std::string& out, std::string& error) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) {
        error = std::string("\"") + key + "\" must be a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Reward kinds are numbered from 0, so the last valid one is the count less one.
constexpr int kRewardKindLast = protocol::kRewardKindCount - 1;
constexpr int kAmountMax = 100000;

std::string ReadMission(const json& e, protocol::MissionRecord& m) {
    std::string error;
    if (!e.is_object()) return "not an object";
    if (!ReadText(e, "id", m.id, error)) return error;
    if (!IsRecordId(m.id)) return "\"id\" must be 1 to 32 letters, digits, '-' or '_'";
    // The chain stops at the first bad field, and `error` then describes that one.
    if (!ReadInt(e, "item", 0, 999, m.item, error) ||
        !ReadInt(e, "count", 1, 9999, m.count, error) ||
        !ReadInt(e, "reward", 0, kRewardKindLast, m.rewardKind, error) ||
        !ReadInt(e, "amount", 1, kAmountMax, m.rewardAmount, error))
        return error;
    return {};
}

std::string ReadChallenge(const json& e, protocol::ChallengeRecord& c) {
    std::string error;
    if (!e.is_object()) return "not an object";
    if (!ReadText(e, "id", c.id, error)) return error;
    if (!IsRecordId(c.id)) return "\"id\" must be 1 to 32 letters, digits, '-' or '_'";
    if (!ReadText(e, "word", c.word, error)) return error;
    if (!IsWord(c.word)) return "\"word\" must be 1 to 16 capital letters A-Z";
    // The upper end is exclusive, so the range of "max" sits one above that of "min": 1 and 2 can
    // only give 1, and 100000 with 100001 still reaches the highest amount.
    if (!ReadInt(e, "reward", 0, kRewardKindLast, c.rewardKind, error) ||
        !ReadInt(e, "min", 1, kAmountMax, c.rewardMin, error) ||
        !ReadInt(e, "max", 2, kAmountMax + 1, c.rewardMax, error))
        return error;
    if (c.rewardMax <= c.rewardMin)
        return "\"max\" must be above \"min\" (the amount is drawn from min up to max - 1)";
    return {};
}

// `count` must not be 0; the callers return early on an empty list. With 7 entries, day 19860
// gives index 1. Adding n before the second modulo keeps days before 1970 in range: day -1 of 3
// entries gives (-1 + 3) % 3 = 2.
size_t DayIndex(int64_t day, size_t count) {
    int64_t n = static_cast<int64_t>(count);
    return static_cast<size_t>(((day % n) + n) % n);
}

}  // namespace

// Rounds down to the UTC day just as DayNumber does, so the date in a record and the entry it
// belongs to change at the same moment.
std::string DayText(std::chrono::system_clock::time_point now) {
    std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(now)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

std::string DailyCatalogue::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return "cannot read " + path;
    std::stringstream text;
    text << file.rdbuf();
    return LoadText(text.str(), path);
}

std::string DailyCatalogue::LoadText(const std::string& text, const std::string& source) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // tests.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return source + ": not a JSON object";
    // Both arrays must be present but may be empty; the lookups then answer that there is no data.
    auto missions = doc.find("missions");
    auto challenges = doc.find("challenges");
    if (missions == doc.end() || !missions->is_array() || challenges == doc.end() ||
        !challenges->is_array())
        return source + ": needs the arrays \"missions\" and \"challenges\"";

    std::vector<protocol::MissionRecord> ms;
    for (size_t i = 0; i < missions->size(); ++i) {
        protocol::MissionRecord m;
        std::string error = ReadMission((*missions)[i], m);
        // Entries are counted from 0 in the message.
        if (!error.empty()) return source + ": mission " + std::to_string(i) + ": " + error;
        ms.push_back(std::move(m));
    }
    std::vector<protocol::ChallengeRecord> cs;
    for (size_t i = 0; i < challenges->size(); ++i) {
        protocol::ChallengeRecord c;
        std::string error = ReadChallenge((*challenges)[i], c);
        if (!error.empty()) return source + ": challenge " + std::to_string(i) + ": " + error;
        cs.push_back(std::move(c));
    }

    // Past this point nothing can be refused, so the two lists change together or not at all.
    missions_ = std::move(ms);
    challenges_ = std::move(cs);
    return {};
}

std::string DailyCatalogue::MissionFor(std::chrono::system_clock::time_point now) const {
    if (missions_.empty()) return protocol::kAnswerNoData;
    int64_t day = DayNumber(now);
    // Works on a copy, because the stored record carries no date of its own and serves again when
    // its turn comes round.
    protocol::MissionRecord m = missions_[DayIndex(day, missions_.size())];
    m.date = DayText(now);
    return m.ToText();
}

std::string DailyCatalogue::ChallengeFor(std::chrono::system_clock::time_point now) const {
    if (challenges_.empty()) return protocol::kAnswerNoData;
    int64_t day = DayNumber(now);
    protocol::ChallengeRecord c = challenges_[DayIndex(day, challenges_.size())];
    c.date = DayText(now);
    return c.ToText();
}

}  // namespace qv::score

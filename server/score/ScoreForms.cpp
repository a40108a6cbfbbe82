/*
 * Checks the fields of posted score forms and turns them into typed values. The readers stop at
 * the first bad field and return a text saying what is wrong; callers must see an empty text
 * before they use the output. A score post passes through the table, id, name, avatar, score,
 * country and race-count checks in that order, built on small predicates that keep no state
 * between calls.
 */
#include "server/score/ScoreForms.h"

#include <string_view>

#include "server/protocol/AvatarAddress.h"
#include "server/protocol/ListText.h"
#include "server/protocol/NameRule.h"
#include "server/protocol/ScoreProtocol.h"

namespace qv::score {

namespace {

const std::string* Field(const protocol::Form& form, const char* name, std::string& error) {
    const std::string* value = form.Find(name);
    if (!value) error = std::string("missing field \"") + name + "\"";
    return value;
}

bool IsDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Plain decimal digits below `limit`; no sign, spaces or exponent.
bool ReadCount(std::string_view s, int64_t limit, int64_t& out) {
    // Eighteen digits at most keep v below 10^18, which fits in int64_t, so the sum cannot
    // overflow. Leading zeros pass: 007 reads as 7. A refusal leaves out untouched.
    if (!IsDigits(s) || s.size() > 18) return false;
    int64_t v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    if (v >= limit) return false;
    out = v;
    return true;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07;
        } else {
            return false;
        }
        // The whole sequence must fit: lead byte E2 needs two more, so a text of only two bytes is
        // refused before s[i + 2] is read.
        if (i + extra >= s.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (n & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are refused.
        static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // C0 80 has valid bit patterns but decodes to 0, below the two-byte minimum of 0x80, so it
        // fails here.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

bool IsPlainToken(std::string_view s) {
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7F || c == ';') return false;
    return true;
}

bool IsWebAddress(std::string_view s) {
    size_t scheme = s.starts_with("https://") ? 8 : s.starts_with("http://") ? 7 : 0;
    return scheme && s.size() > scheme && s[scheme] != '/' && IsPlainToken(s);
}

std::string ReadTable(const protocol::Form& form, const char* expected) {
    std::string error;
    const std::string* table = Field(form, "table", error);
    if (!table) return error;
    if (*table != expected) return "unknown table \"" + protocol::CleanListField(*table) + "\"";
    return {};
}

std::string ReadCountry(const protocol::Form& form, std::string& country) {
    std::string error;
    const std::string* value = Field(form, "country", error);
    if (!value) return error;
    if (*value == protocol::kNull) {
        country.clear();
        return {};
    }
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (value->size() != 2 || !letter((*value)[0]) || !letter((*value)[1]))
        return "country must be two letters or \"Null\"";
    country = *value;
    // Clearing bit 0x20 turns f (0x66) into F (0x46). That holds for ASCII letters only, so the
    // letter check must come first.
    for (char& c : country) c = static_cast<char>(c & ~0x20);
    return {};
}

std::string ReadListLimit(const protocol::Form& form, int& limit) {
    std::string error;
    const std::string* value = Field(form, "limit", error);
    if (!value) return error;
    int64_t n = 0;
    if (!ReadCount(*value, kScoreLimit, n) || n < 1) return "limit must be a whole number from 1";
    // A large limit is cut, not refused, though one of kScoreLimit or more has already failed
    // above.
    limit = static_cast<int>(std::min<int64_t>(n, protocol::kListLimitMax));
    return {};
}

// out is written while the checks run, with the score first and the id, name and avatar last, so
// after a refusal it may be half filled and must not be used.
std::string ReadScorePost(const protocol::Form& form, const std::vector<std::string>& avatarHosts,
                          ScorePost& out) {
    std::string error = ReadTable(form, protocol::kTableScores);
    if (!error.empty()) return error;

    const std::string* id = Field(form, "idUser", error);
    if (!id) return error;
    // IsPlainToken accepts an empty text, so emptiness needs its own test.
    if (id->empty() || id->size() > kIdUserMax || !IsPlainToken(*id) || *id == protocol::kNull)
        return "idUser must be 1 to 128 visible characters";

    const std::string* name = Field(form, "name", error);
    if (!name) return error;
    if (name->size() > kNameMax) return "name is longer than 128 bytes";
    if (!IsValidUtf8(*name)) return "name is not UTF-8 text";

    const std::string* avatar = Field(form, "avatar", error);
    if (!avatar) return error;
    if (avatar->size() > kAvatarMax) return "avatar is longer than 512 bytes";
    if (*avatar != protocol::kNull && !IsWebAddress(*avatar))
        return "avatar must be \"Null\" or an http(s) address";
    if (*avatar != protocol::kNull && !protocol::IsTrustedAvatar(*avatar, avatarHosts))
        return "avatar must be a picture of this server or of the social link";

    const std::string* score = Field(form, "score", error);
    if (!score) return error;
    if (!ReadCount(*score, kScoreLimit, out.score))
        return "score must be a whole number from 0 to 999999999";

    error = ReadCountry(form, out.country);
    if (!error.empty()) return error;

    int64_t* counters[3] = {&out.win, &out.lose, &out.fail};
    const char* names[3] = {"win", "lose", "fail"};
    for (int i = 0; i < 3; ++i) {
        const std::string* value = Field(form, names[i], error);
        if (!value) return error;
        // ReadCount's limit is exclusive, so the + 1 lets 1000 itself through.
        if (!ReadCount(*value, kRaceCountMax + 1, *counters[i]))
            return std::string(names[i]) + " must be a whole number from 0 to 1000";
    }

    out.idUser = *id;
    // A blank name reads as the game's own "no name" value.
    protocol::CleanName(protocol::CleanListField(*name), kNameMax, out.name);
    // Cleaning may leave nothing of a name that passed the checks, so emptiness is tested only
    // after it.
    if (out.name.empty()) out.name = protocol::kNull;
    out.avatar = *avatar;
    return {};
}

}  // namespace qv::score

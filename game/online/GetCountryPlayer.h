#pragma once
// The player's two-letter country code. The language table below also picks the
// first-launch language (through AllLanguages::listLangShort).
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace qv {

class GetCountryPlayer {
public:
    // Device system language, by its English name ("English", "Chinese Simplified",
    // "Serbo-Croatian", "Unknown" for an undetermined one), to the code shared with the
    // score server. The odd codes (Czech "HK", Greek "JR" ...) are the server's keys.
    static const std::map<std::string, std::string, std::less<>> COUTRY_CODES;

    // The table's code, or "Null" for a language it lacks.
    static std::string ToCountryCode(std::string_view language);
};

}  // namespace qv

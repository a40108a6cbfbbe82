#include "game/online/GetCountryPlayer.h"

namespace qv {

const std::map<std::string, std::string, std::less<>> GetCountryPlayer::COUTRY_CODES{
    {"Afrikaans", "ZA"},
    {"Arabic", "SA"},
    {"Basque", "US"},
    {"Belarusian", "BY"},
    {"Bulgarian", "BJ"},
    {"Catalan", "ES"},
    {"Chinese", "CN"},
    {"Czech", "HK"},
    {"Danish", "DK"},
    {"Dutch", "BE"},
    {"English", "US"},
    {"Estonian", "EE"},
    {"Chinese Simplified", "CN"},
    {"Chinese Traditional", "CN"},
    {"Faroese", "FU"},
    {"Finnish", "FI"},
    {"French", "FR"},
    {"German", "DE"},
    {"Greek", "JR"},
    {"Hebrew", "IL"},
    {"Hungarian", "HU"},
    {"Icelandic", "IS"},
    {"Indonesian", "ID"},
    {"Italian", "IT"},
    {"Japanese", "JP"},
    {"Korean", "KR"},
    {"Latvian", "LV"},
    {"Lithuanian", "LT"},
    {"Norwegian", "NO"},
    {"Polish", "PL"},
    {"Portuguese", "PT"},
    {"Romanian", "RO"},
    {"Russian", "RU"},
    {"Serbo-Croatian", "SP"},
    {"Slovak", "SK"},
    {"Slovenian", "SI"},
    {"Spanish", "ES"},
    {"Swedish", "SE"},
    {"Thai", "TH"},
    {"Turkish", "TR"},
    {"Ukrainian", "UA"},
    {"Vietnamese", "VN"},
    {"Unknown", "Null"},
};

std::string GetCountryPlayer::ToCountryCode(std::string_view language) {
    auto it = COUTRY_CODES.find(language);
    return it != COUTRY_CODES.end() ? it->second : COUTRY_CODES.find("Unknown")->second;
}

}  // namespace qv

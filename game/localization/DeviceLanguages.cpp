#include "game/localization/DeviceLanguages.h"

#include "game/localization/AllLanguages.h"
#include "game/online/GetCountryPlayer.h"

namespace qv {
namespace {

// The table order of AllLanguages, named as the device names them.
constexpr const char* kEnglishNames[] = {"English", "Russian",    "French",    "German",
                                         "Spanish", "Portuguese", "Arabic",    "Japanese",
                                         "Korean",  "Chinese",    "Vietnamese"};

}  // namespace

bool GameShowsLanguage(const std::string& systemLanguage) {
    // English has no code of its own on the device side; it is the stored default instead.
    if (systemLanguage == "English") return AllLanguages::listSupport[0];
    const std::string code = GetCountryPlayer::ToCountryCode(systemLanguage);
    for (size_t i = 0; i < AllLanguages::listLangShort.size(); ++i)
        if (AllLanguages::listLangShort[i] == code && AllLanguages::listSupport[i]) return true;
    return false;
}

std::string GameLanguageList() {
    std::string out;
    for (size_t i = 0; i < std::size(kEnglishNames) && i < AllLanguages::listSupport.size(); ++i) {
        if (!AllLanguages::listSupport[i]) continue;
        if (!out.empty()) out += ", ";
        out += kEnglishNames[i];
    }
    return out;
}

}  // namespace qv

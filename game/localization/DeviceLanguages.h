#pragma once
// Which device languages the game can show, for telling a player who asks for another one.
#include <string>

namespace qv {

// True when `systemLanguage` ("Russian", "Chinese Simplified", ...) is one the game shows.
bool GameShowsLanguage(const std::string& systemLanguage);
// The languages the game shows, in English, in table order: "English, Russian, ...".
std::string GameLanguageList();

}  // namespace qv

#pragma once
#include <string>
#include <string_view>

namespace qv {

// The device's unique identifier and system language.
class Device {
public:
    // Reads <dataDir>/device-id, creating it on first use. When it cannot be kept (unreadable,
    // a directory, no writable data directory) an identifier still exists for this session,
    // `error` says why and stderr tells the player; always true.
    static bool Init(const std::string& dataDir, std::string& error);
    static const std::string& UniqueIdentifier();  // empty before Init

    static std::string LoadOrCreateId(const std::string& dataDir, std::string& error);
    static std::string NewId();  // 128 random bits, 32 lowercase hex digits

    // The --lang setting: a language name ("Russian") or a locale ("ru_RU"); "" clears it.
    // False when it names no known language (the language is then "Unknown").
    static bool SetLanguageOverride(const std::string& language);
    // "English", "Russian", "Chinese Simplified", ... or "Unknown".
    static std::string SystemLanguage();
    static std::string LanguageFromLocale(std::string_view locale);
    static std::string LanguageFromEnvironment();  // LC_ALL, LC_MESSAGES, LANG
};

}  // namespace qv

#pragma once
#include <string>
#include <string_view>

namespace qv {

// The device's unique identifier and system language.
class Device {
public:
    // Reads <dataDir>/device-id, creating it on first use. When it cannot be read or kept
    // (unreadable, not a file, a dangling link, no writable data directory) an identifier still
    // exists for this session, `error` says why and stderr tells the player; always true.
    static bool Init(const std::string& dataDir, std::string& error);
    static const std::string& UniqueIdentifier();  // empty before Init
    // True when the identifier lasts for this session only: what is keyed by it must not be
    // saved, or the progress keyed by the real one would be overwritten.
    static bool SessionOnly();

    // A damaged file is kept aside as device-id.corrupt-<time>; its replacement keeps the
    // first five digits when they survived, since the saved data is keyed by them.
    static std::string LoadOrCreateId(const std::string& dataDir, std::string& error);
    // The identifier in a device-id file's text, lowercase; "" when there is none. Tolerates
    // what editors and copies do: a byte order mark, upper case, blank lines, text after it.
    static std::string ReadId(std::string_view text);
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

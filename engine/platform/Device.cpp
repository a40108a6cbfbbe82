/*
 * Settles two facts about the machine: a 32-digit hex identifier kept in a file, and the name of
 * the player's language. Init() stores what LoadOrCreateId() returns, and a non-empty error text,
 * not the return value, marks that identifier as good for this session only. The language is
 * worked out anew on each SystemLanguage() call from the environment, unless an override is set.
 * These results live in plain globals without a lock.
 */
#include "engine/platform/Device.h"

#include <sys/random.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/platform/AtomicFile.h"

namespace qv {
namespace {

constexpr const char* kUnknown = "Unknown";

struct LanguageCode {
    const char* code;
    const char* name;
};

// Several codes may share a name, such as "he" and "iw". Chinese is absent because its name also
// depends on script and region.
constexpr LanguageCode kLanguages[] = {
    {"af", "Afrikaans"},      {"ar", "Arabic"},         {"eu", "Basque"},
    {"be", "Belarusian"},     {"bg", "Bulgarian"},      {"ca", "Catalan"},
    {"cs", "Czech"},          {"da", "Danish"},         {"nl", "Dutch"},
    {"en", "English"},        {"et", "Estonian"},       {"fo", "Faroese"},
    {"fi", "Finnish"},        {"fr", "French"},         {"de", "German"},
    {"el", "Greek"},          {"he", "Hebrew"},         {"iw", "Hebrew"},
    {"hu", "Hungarian"},      {"is", "Icelandic"},      {"id", "Indonesian"},
    {"in", "Indonesian"},     {"it", "Italian"},        {"ja", "Japanese"},
    {"ko", "Korean"},         {"lv", "Latvian"},        {"lt", "Lithuanian"},
    {"no", "Norwegian"},      {"nb", "Norwegian"},      {"nn", "Norwegian"},
    {"pl", "Polish"},         {"pt", "Portuguese"},     {"ro", "Romanian"},
    {"ru", "Russian"},        {"sh", "Serbo-Croatian"}, {"sr", "Serbo-Croatian"},
    {"hr", "Serbo-Croatian"}, {"bs", "Serbo-Croatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},      {"es", "Spanish"},        {"sv", "Swedish"},
    {"th", "Thai"},           {"tr", "Turkish"},        {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},
};

// The order matters: LanguageFromLocale() picks by index, 0 for plain, 1 for simplified, 2 for
// traditional.
constexpr const char* kChinese[] = {"Chinese", "Chinese Simplified", "Chinese Traditional"};

std::string gId;
bool gSessionOnly = false;
std::string gLanguageOverride;

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is required: tolower() is undefined for negative values, which
    // bytes above 0x7F can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "Chinese Simplified", "chinese-simplified" and "ChineseSimplified" all name one language.
std::string NameKey(std::string_view s) {
    std::string out;
    for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Returns the table's own spelling, so "serbo croatian" comes back as "Serbo-Croatian"; "" means
// no match.
std::string LanguageByName(std::string_view name) {
    const std::string key = NameKey(name);
    // Input without letters, such as "123", has an empty key and names nothing.
    if (key.empty()) return "";
    for (const auto& l : kLanguages)
        if (NameKey(l.name) == key) return l.name;
    for (const char* c : kChinese)
        if (NameKey(c) == key) return c;
    return "";
}

bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

std::string_view SkipBomAndSpace(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    return text;
}

// The leading hex digits of a damaged file, lowercase.
std::string HexPrefix(std::string_view text) {
    std::string out;
    for (char c : SkipBomAndSpace(text)) {
        if (!IsHexDigit(c)) break;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// A fresh identifier that keeps `prefix` (the guard key of the saved data) when it is whole.
std::string NewIdKeeping(const std::string& prefix) {
    std::string id = Device::NewId();
    // With the prefix "3fa9c01" the result starts with "3fa9c" and the other 27 digits are new.
    // Fewer than five surviving digits are dropped and the whole identifier is new.
    if (prefix.size() >= 5) id.replace(0, 5, prefix.substr(0, 5));
    return id;
}

}  // namespace

std::string Device::NewId() {
    unsigned char bytes[16];
    // The system's random source; a page's comes from the browser's crypto.
    if (::getentropy(bytes, sizeof bytes) != 0) {
        // Fallback when getentropy() fails: one draw per byte, of which the low 8 bits are kept.
        std::random_device rd;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(rd());
    }
    static const char digits[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        // High half first, so the byte 0x3F becomes "3f" and 16 bytes make 32 digits.
        id += digits[b >> 4];
        id += digits[b & 15];
    }
    return id;
}

std::string Device::ReadId(std::string_view text) {
    std::string_view rest = SkipBomAndSpace(text);
    if (rest.size() < 32) return "";
    for (size_t i = 0; i < 32; ++i)
        if (!IsHexDigit(rest[i])) return "";
    // A 33rd hex digit refuses the text, while a newline or other character after the 32nd is
    // accepted.
    if (rest.size() > 32 && IsHexDigit(rest[32])) return "";  // a longer number is no id
    return Lower(rest.substr(0, 32));
}

std::string Device::LoadOrCreateId(const std::string& dataDir, std::string& error) {
    error.clear();
    if (dataDir.empty()) {
        // Each path that sets `error` still returns a usable identifier; Init() takes the text as
        // the sign that it will not last.
        error = "no data directory";
        return NewId();
    }
    const std::string path = dataDir + "/device-id";
    AtomicFile::RemoveLeftovers(path);
    // A link to a missing file may be a drive not mounted yet: the id there comes back.
    if (AtomicFile::IsDanglingLink(path)) {
        error = path + " is a link to " + AtomicFile::FollowLinks(path) + ", which does not exist";
        return NewId();
    }
    // The second round serves a lost race: if another process creates the file first, Write()
    // answers `exists` and the next Read() picks up that process's identifier.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string text, readError;
        AtomicFile::ReadResult r = AtomicFile::Read(path, text, 4096, readError);
        if (r == AtomicFile::ReadResult::ok) {
            // A readable file without a valid identifier falls through and is handled as damaged.
            if (std::string id = ReadId(text); !id.empty()) return id;
        }
        // A file that could not be read may still hold a good identifier, so it is neither moved
        // nor replaced.
        if (r == AtomicFile::ReadResult::failed) {
            error = readError;
            return NewId();
        }
        std::string prefix;
        if (r != AtomicFile::ReadResult::missing) {
            prefix = HexPrefix(text);
            // The link's target is moved, not the link, so the link survives and Write() creates
            // the new file where it points.
            const std::string target = AtomicFile::FollowLinks(path);
            const std::string aside = AtomicFile::CorruptName(target);
            // The move also frees the name, without which the create-only Write() below would
            // answer `exists`.
            if (std::rename(target.c_str(), aside.c_str()) != 0) {
                error = path + " is damaged and cannot be moved aside";
                return NewId();
            }
            std::fprintf(stderr,
                         "quorvane: %s is damaged (kept as %s); a new device identifier "
                         "is made%s\n",
                         path.c_str(), aside.c_str(),
                         prefix.size() >= 5 ? " that keeps the saved progress" : "");
        }
        // For a missing file the prefix is empty and all 32 digits are new.
        const std::string id = NewIdKeeping(prefix);
        std::string writeError;
        switch (AtomicFile::Write(path, id + "\n", false, writeError)) {
            case AtomicFile::WriteResult::ok:
                return id;
            case AtomicFile::WriteResult::failed:
                error = writeError;
                // The same identifier is returned rather than another one, because Write() can
                // also fail after the file is in place.
                return id;
            case AtomicFile::WriteResult::exists:
                break;  // another process was first: read it
        }
    }
    error = "cannot settle " + path;
    return NewId();
}

bool Device::Init(const std::string& dataDir, std::string& error) {
    gId = LoadOrCreateId(dataDir, error);
    // Relies on LoadOrCreateId() clearing `error` first; text left over from an earlier call would
    // otherwise read as a failure.
    gSessionOnly = !error.empty();
    // An identifier that cannot be kept is no reason to stop: this session gets its own, and
    // the progress saved under the real one stays untouched for the next launch.
    if (gSessionOnly)
        std::fprintf(stderr,
                     "quorvane: device identifier not kept (%s); this session plays "
                     "with one of its own and its progress will not be saved\n",
                     error.c_str());
    return true;
}

bool Device::SessionOnly() {
    return gSessionOnly;
}

const std::string& Device::UniqueIdentifier() {
    return gId;
}

// Splits a locale into its parts: "sr_RS.UTF-8@latin" is lowered, "latin" becomes the modifier,
// ".utf-8" is cut, and "sr" and "rs" remain as language and region. The table turns "sr" into
// "Serbo-Croatian".
std::string Device::LanguageFromLocale(std::string_view locale) {
    std::string s = Lower(locale);
    std::string modifier;
    if (size_t at = s.find('@'); at != std::string::npos) {
        modifier = s.substr(at + 1);
        s.resize(at);
    }
    if (size_t dot = s.find('.'); dot != std::string::npos) s.resize(dot);

    std::string language, script, region;
    size_t start = 0;
    // With "ru" the first piece ends at 2, `start` becomes 3 and the loop ends. A four-letter
    // piece after the language is a script, the first other piece is the region, and further ones
    // are ignored.
    for (int part = 0; start <= s.size(); ++part) {
        size_t end = s.find_first_of("_-", start);
        if (end == std::string::npos) end = s.size();
        std::string piece = s.substr(start, end - start);
        if (part == 0)
            language = piece;
        else if (piece.size() == 4)
            script = piece;
        else if (region.empty())
            region = piece;
        start = end + 1;
    }

    if (language == "zh") {
        // Script and modifier outrank the region: "zh-Hant-CN" is traditional although "cn" alone
        // means simplified.
        if (script == "hans" || modifier == "hans") return kChinese[1];
        if (script == "hant" || modifier == "hant") return kChinese[2];
        if (region == "cn" || region == "sg") return kChinese[1];
        if (region == "tw" || region == "hk" || region == "mo") return kChinese[2];
        return kChinese[0];
    }
    for (const auto& l : kLanguages)
        if (language == l.code) return l.name;
    return kUnknown;
}

std::string Device::LanguageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable with a value decides, even if it names no known language: LC_ALL=C
        // gives "Unknown" without a look at LANG.
        if (value && *value) return LanguageFromLocale(value);
    }
    return kUnknown;
}

bool Device::SetLanguageOverride(const std::string& language) {
    gLanguageOverride.clear();
    if (language.empty()) return true;
    std::string name = LanguageByName(language);
    // A locale such as "ru_RU" has the name key "ruru", which matches no language name, so it is
    // tried as a locale next.
    if (name.empty()) name = LanguageFromLocale(language);
    // "Unknown" is stored as well, so an unrecognised setting does not fall back to the
    // environment.
    gLanguageOverride = name;
    return name != kUnknown;
}

std::string Device::SystemLanguage() {
    return gLanguageOverride.empty() ? LanguageFromEnvironment() : gLanguageOverride;
}

}  // namespace qv

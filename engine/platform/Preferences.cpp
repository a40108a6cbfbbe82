/*
 * Keeps text and integer preferences in memory and stores them as a readable file with one entry
 * per line. Open reads the file and has Parse fill values_, the setters change values_ and mark it
 * dirty_, and Flush writes the result of Serialize through AtomicFile. Escape and Unescape mirror
 * each other, so a change to one needs the same change in the other. A damaged file is moved aside
 * before anything is saved in its place, and writeBlocked_ stops saving when that is impossible or
 * the file could not be read.
 */
#include "engine/platform/Preferences.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "engine/platform/AtomicFile.h"

namespace qv {
namespace {

// 64 MiB, or 67,108,864 bytes. Open treats a larger file as damaged and moves it aside unparsed.
constexpr size_t kMaxFileBytes = 64u << 20;
// Matched apart from the full header, so that Parse can tell another format version from a file
// that is no preferences file.
constexpr std::string_view kHeaderStart = "# quorvane preferences ";
// Starts with '#', so Parse skips it as a comment.
constexpr std::string_view kLegend =
    "# s = text, i = integer; escapes: \\\\ \\n \\r \\t \\s (space at either end) \\= (in keys) "
    "\\xHH";

// Length of the well-formed UTF-8 sequence at p, 0 when the byte starts none.
size_t Utf8Length(const unsigned char* p, size_t n) {
    // True when byte i exists and lies in the range. The narrower ranges passed below apply to the
    // second byte, where UTF-8 forbids some values.
    auto cont = [&](size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < n && p[i] >= lo && p[i] <= hi;
    };
    unsigned char c = p[0];
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    // A second byte above 0x9F would encode a surrogate, U+D800 to U+DFFF.
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c >= 0xE1 && c <= 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    // A second byte above 0x8F would pass U+10FFFF, the last code point.
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

void AppendHex(std::string& out, unsigned char c) {
    static const char digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 15];
}

// Keeps the file valid UTF-8 on one line per entry; spaces at either end are escaped so that
// raw spaces around " = " are only layout and an editor trimming lines changes nothing.
std::string Escape(std::string_view text, bool isKey) {
    std::string out;
    out.reserve(text.size() + 8);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        unsigned char c = p[i];
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            // Only keys need this: the line is split at the first unescaped '=', and later ones
            // belong to the value.
            case '=':
                out += isKey ? "\\=" : "=";
                break;
            case ' ':
                // " a b " becomes "\sa b\s"; the inner space stays readable.
                out += (i == 0 || i + 1 == text.size()) ? "\\s" : " ";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    AppendHex(out, c);
                } else if (c >= 0x80) {
                    size_t len = Utf8Length(p + i, text.size() - i);
                    if (len == 0) {
                        // Only this one byte is escaped and the next is examined afresh. FF 41
                        // becomes "\xFFA", which reads back correctly because Unescape takes
                        // exactly two digits.
                        AppendHex(out, c);
                    } else {
                        out.append(text.substr(i, len));
                        i += len;
                        // Skips the ++i below, as i has already passed the whole sequence.
                        continue;
                    }
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Returns false with a reason at the first bad escape; out then holds just the part before it, so
// callers must not use it.
bool Unescape(std::string_view text, std::string& out, std::string& error) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size()) {
            error = "backslash at the end of a text";
            return false;
        }
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 's':
                out += ' ';
                break;
            case '=':
                out += '=';
                break;
            case 'x': {
                // A missing digit counts as a bad one, so "\x4" at the end of a text is refused
                // without reading past it.
                int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
                int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
                if (hi < 0 || lo < 0) {
                    error = "\\x needs two hex digits";
                    return false;
                }
                // "\x4A" gives 4 * 16 + 10 = 74, the letter J.
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                error = std::string("unknown escape \\") + text[i];
                return false;
        }
    }
    return true;
}

// Has to run before Unescape: afterwards a space that came from "\s" would look like layout and be
// lost.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Position of the first '=' that is not part of an escape, npos when none.
size_t FindSeparator(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        // Steps over the escaped character too. In "a\=b = c" the '=' at index 2 is passed and 5
        // is returned.
        if (s[i] == '\\')
            ++i;
        else if (s[i] == '=')
            return i;
    }
    return std::string_view::npos;
}

// The first letter picks the type, 's' for text and 'i' for an integer. On failure key may already
// be filled in, so the caller has to discard both outputs.
bool ParseEntry(std::string_view line, std::string& key, Preferences::Value& value,
                std::string& error) {
    if (line.size() < 2 || (line[0] != 's' && line[0] != 'i') || line[1] != ' ') {
        error = "expected \"s <key> = <text>\" or \"i <key> = <integer>\"";
        return false;
    }
    std::string_view rest = line.substr(2);
    size_t eq = FindSeparator(rest);
    if (eq == std::string_view::npos) {
        error = "missing \" = \" between key and value";
        return false;
    }
    if (!Unescape(Trim(rest.substr(0, eq)), key, error)) return false;
    std::string_view raw = Trim(rest.substr(eq + 1));
    if (line[0] == 'i') {
        int n = 0;
        auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), n);
        // The whole text must be a number in range: "12x" stops early at the x, and 2147483648
        // does not fit an int.
        if (raw.empty() || ec != std::errc() || end != raw.data() + raw.size()) {
            error = "not a 32-bit integer: " + std::string(raw);
            return false;
        }
        value = n;
        return true;
    }
    std::string text;
    if (!Unescape(raw, text, error)) return false;
    value = std::move(text);
    return true;
}

}  // namespace

Preferences::~Preferences() {
    Flush();
}

// False has two meanings, told apart by dropped. When it is empty the file as a whole was refused;
// otherwise only the listed lines were lost, and out holds the entries that could be read.
bool Preferences::Parse(const std::string& text, std::map<std::string, Value>& out,
                        std::string& error, std::vector<std::string>* dropped) {
    out.clear();
    if (dropped) dropped->clear();
    std::string_view rest = text;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);  // BOM from an editor
    int lineNo = 0;
    bool header = false;
    bool damaged = false;
    auto drop = [&](std::string why) {
        why = "line " + std::to_string(lineNo) + ": " + why;
        // error keeps the first reason only, while dropped collects them all.
        if (!damaged) error = why;
        damaged = true;
        if (dropped) dropped->push_back(std::move(why));
    };
    while (!rest.empty()) {
        size_t nl = rest.find('\n');
        const bool cutOff = nl == std::string_view::npos;
        std::string_view line = rest.substr(0, nl);
        rest.remove_prefix(cutOff ? rest.size() : nl + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The header must be the very first line; not even a blank line or a comment may precede
        // it.
        if (!header) {
            std::string_view h = Trim(line);
            if (h.substr(0, kHeaderStart.size()) != kHeaderStart) {
                error =
                    "line 1: not a preferences file (expected \"" + std::string(kHeader) + "\")";
                return false;
            }
            if (h != kHeader) {
                error = "line 1: unsupported format version " +
                        std::string(h.substr(kHeaderStart.size()));
                return false;
            }
            header = true;
            continue;
        }
        // Tested before cutOff, so a last comment or blank line without a line feed is not counted
        // as damage.
        if (Trim(line).empty() || line.front() == '#') continue;
        // Every line the writer makes ends with a line feed; one without was cut off mid-write
        // (or mid-copy), so its value may be a prefix of the real one.
        if (cutOff) {
            drop("cut off (no line feed at the end of the file)");
            break;
        }
        std::string key, why;
        Value value;
        if (!ParseEntry(line, key, value, why)) {
            drop(why);
            continue;
        }
        // When a key occurs twice the later line wins.
        out[std::move(key)] = std::move(value);
    }
    // Reached only when there was no line at all, as any first line either sets header or returns
    // above.
    if (!header) {
        error = "empty file";
        return false;
    }
    return !damaged;
}

// The map is sorted by key, so equal contents give the same file whatever the order of the Set
// calls. Comments added to the file by hand are not carried over.
std::string Preferences::Serialize() const {
    std::string out;
    out += kHeader;
    out += '\n';
    out += kLegend;
    out += '\n';
    for (const auto& [key, value] : values_) {
        if (const std::string* s = std::get_if<std::string>(&value)) {
            out += "s " + Escape(key, true) + " = " + Escape(*s, false) + "\n";
        } else {
            out += "i " + Escape(key, true) + " = " + std::to_string(std::get<int>(value)) + "\n";
        }
    }
    return out;
}

// Returns false only when saving is blocked; the object still works in memory then. A missing or
// damaged file that could be dealt with counts as success.
bool Preferences::Open(const std::string& path) {
    path_ = path;
    // Unsaved changes for an earlier path are discarded here, so call Flush before opening
    // another.
    values_.clear();
    dirty_ = false;
    writeBlocked_ = false;
    reportedWriteError_ = false;
    AtomicFile::RemoveLeftovers(path);

    std::string text, error;
    std::vector<std::string> dropped;
    switch (AtomicFile::Read(path, text, kMaxFileBytes, error)) {
        case AtomicFile::ReadResult::missing:
            if (AtomicFile::IsDanglingLink(path))
                std::fprintf(stderr,
                             "quorvane: preferences file %s is a link to %s, which does not "
                             "exist; starting with empty preferences, saved there\n",
                             path.c_str(), AtomicFile::FollowLinks(path).c_str());
            return true;
        case AtomicFile::ReadResult::failed:
            // The file may be intact though unreadable just now, so a later save must not replace
            // it.
            writeBlocked_ = true;
            std::fprintf(stderr,
                         "quorvane: preferences not loaded (%s); changes will not be saved\n",
                         error.c_str());
            return false;
        case AtomicFile::ReadResult::tooLarge:
            // Goes on to be moved aside; with dropped empty, the storage starts without entries.
            break;
        case AtomicFile::ReadResult::ok:
            if (Parse(text, values_, error, &dropped)) return true;
            if (dropped.empty()) values_.clear();  // the whole file is unreadable
            break;
    }

    // Through a link the damaged file is its target; the link stays for the next save.
    const std::string damaged = AtomicFile::FollowLinks(path);
    const std::string aside = AtomicFile::CorruptName(damaged);
    // Done before any save, so the damaged original survives under its new name. If it cannot be
    // moved, saving is blocked to keep it from being overwritten.
    if (std::rename(damaged.c_str(), aside.c_str()) != 0) {
        writeBlocked_ = true;
        std::fprintf(stderr,
                     "quorvane: preferences file %s is damaged (%s) and cannot be moved aside; "
                     "changes will not be saved\n",
                     path.c_str(), error.c_str());
        return false;
    }
    // Nothing was recovered, so dirty_ stays false and no new file is written until a preference
    // changes.
    if (dropped.empty()) {
        std::fprintf(stderr,
                     "quorvane: preferences file %s is damaged (%s); kept as %s, starting with "
                     "empty preferences\n",
                     path.c_str(), error.c_str(), aside.c_str());
        return true;
    }
    std::string lines;
    for (const std::string& d : dropped) lines += "; " + d;
    std::fprintf(stderr,
                 "quorvane: preferences file %s is damaged; kept as %s, loaded %zu entries, "
                 "dropped %zu line%s%s\n",
                 path.c_str(), aside.c_str(), values_.size(), dropped.size(),
                 dropped.size() == 1 ? "" : "s", lines.c_str());
    // What was kept goes back under the real name at the next save.
    dirty_ = true;
    return true;
}

// Setting an equal value leaves dirty_ alone and costs no write. The comparison includes the type:
// the integer 5 replaces the text "5".
void Preferences::Set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void Preferences::SetInt(const std::string& key, int value) {
    Set(key, value);
}

// Types are not converted: a key stored as an integer gives the default here, just as text does in
// GetInt.
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* s = std::get_if<std::string>(&it->second);
    return s ? *s : defaultValue;
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* n = std::get_if<int>(&it->second);
    return n ? *n : defaultValue;
}

bool Preferences::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void Preferences::DeleteKey(const std::string& key) {
    // Deleting an absent key changes nothing and so causes no write.
    if (values_.erase(key) != 0) dirty_ = true;
}

void Preferences::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

// True means nothing is left to save. After a failure dirty_ stays set, so the next call tries
// again with the values of that moment.
bool Preferences::Flush() {
    if (!dirty_) return true;
    // Without a path the preferences live in memory only, and there is nothing to write.
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    if (writeBlocked_) return false;
    std::string error;
    if (AtomicFile::Write(path_, Serialize(), true, error) != AtomicFile::WriteResult::ok) {
        // Reported once per run of failures, so repeated calls do not flood the log; a successful
        // write arms the message again.
        if (!reportedWriteError_)
            std::fprintf(stderr, "quorvane: preferences not saved: %s\n", error.c_str());
        reportedWriteError_ = true;
        return false;
    }
    dirty_ = false;
    reportedWriteError_ = false;
    return true;
}

}  // namespace qv

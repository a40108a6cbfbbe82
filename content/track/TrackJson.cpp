/*
 * Turns one JSON object into typed values with defaults. The getters look keys up through Find,
 * which also records each key as asked for. An absent or wrong value gives a default instead of
 * stopping, and faults go into the caller's list, so one pass can gather many of them. CheckUnread
 * compares the recorded keys with those in the object, so it belongs after the last getter. Node
 * and problem list are held by reference and must outlive the reader.
 */
#include "content/track/TrackJson.h"

#include <algorithm>
#include <cmath>

namespace qv {

using json = nlohmann::json;

// A node of the wrong kind is reported here, and after that Find answers null for any key.
// Required getters would then add their own "is missing" faults, so check ok() first to avoid the
// noise.
TrackJson::TrackJson(const json& node, std::string where, std::vector<std::string>& problems)
    : node_(node), where_(std::move(where)), problems_(problems), isObject_(node.is_object()) {
    if (!isObject_) Fail("must be an object");
}

void TrackJson::Fail(const std::string& what) const {
    problems_.push_back(where_ + ": " + what);
}

// The key is noted before the lookup, so asking for an absent key still counts as reading it. The
// result points into the node and is valid only while that document stays unchanged.
const json* TrackJson::Find(const char* key) {
    read_.emplace_back(key);
    if (!isObject_) return nullptr;
    auto it = node_.find(key);
    return it == node_.end() ? nullptr : &*it;
}

// Does not record the key: one that is tested here but never fetched is still reported by
// CheckUnread.
bool TrackJson::Has(const char* key) const {
    return isObject_ && node_.contains(key);
}

std::string TrackJson::String(const char* key, const std::string& fallback, bool required) {
    const json* v = Find(key);
    if (!v) {
        if (required) Fail(std::string("\"") + key + "\" is missing");
        return fallback;
    }
    if (!v->is_string()) {
        Fail(std::string("\"") + key + "\" must be a text");
        return fallback;
    }
    return v->get<std::string>();
}

float TrackJson::Number(const char* key, float fallback, float lo, float hi, bool required) {
    const json* v = Find(key);
    if (!v) {
        if (required) Fail(std::string("\"") + key + "\" is missing");
        return fallback;
    }
    if (!v->is_number()) {
        Fail(std::string("\"") + key + "\" must be a number");
        return fallback;
    }
    // The range is tested as a double, before narrowing: with finite bounds, 1e300 is refused here
    // and never reaches the cast.
    const double d = v->get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) {
        Fail(std::string("\"") + key + "\" is " + v->dump() + ", outside " + json(lo).dump() +
             " to " + json(hi).dump());
        return fallback;
    }
    return static_cast<float>(d);
}

int TrackJson::Integer(const char* key, int fallback, int lo, int hi, bool required) {
    const json* v = Find(key);
    if (!v) {
        if (required) Fail(std::string("\"") + key + "\" is missing");
        return fallback;
    }
    // The test is on how the number is stored, so 3 passes while 3.0 is refused.
    if (!v->is_number_integer()) {
        Fail(std::string("\"") + key + "\" must be a whole number");
        return fallback;
    }
    // Read wide first: 3000000000 keeps its value and fails the range test, where a direct read as
    // int could not hold it.
    const long long i = v->get<long long>();
    if (i < lo || i > hi) {
        Fail(std::string("\"") + key + "\" is " + std::to_string(i) + ", outside " +
             std::to_string(lo) + " to " + std::to_string(hi));
        return fallback;
    }
    return static_cast<int>(i);
}

bool TrackJson::Bool(const char* key, bool fallback) {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        Fail(std::string("\"") + key + "\" must be true or false");
        return fallback;
    }
    return v->get<bool>();
}

// Writes out only on success, so a caller's default survives bad text. "#ffcc00" gives 255, 204, 0
// and keeps alpha at 255; nine characters add an alpha pair.
bool TrackJson::ParseColour(const std::string& text, Color32& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Two digits make one byte: "cc" gives 12, then 12 * 16 + 12 = 204. The length test above
    // keeps i + 1 inside the text.
    auto hex = [&](size_t i, uint8_t& b) {
        unsigned v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char c = text[k];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= unsigned(c - 'A' + 10);
            else
                return false;
        }
        b = static_cast<uint8_t>(v);
        return true;
    };
    Color32 c(0, 0, 0, 255);
    if (!hex(1, c.r) || !hex(3, c.g) || !hex(5, c.b)) return false;
    if (text.size() == 9 && !hex(7, c.a)) return false;
    out = c;
    return true;
}

Color32 TrackJson::Colour(const char* key) {
    const std::string text = String(key, "", true);
    Color32 c(255, 0, 255, 255);
    // String has already reported a missing or non-text value and returned empty text, so that
    // case adds no second fault and magenta stays.
    if (!text.empty() && !ParseColour(text, c))
        Fail(std::string("\"") + key + "\" is \"" + text + "\", not a colour like \"#ffcc00\"");
    return c;
}

std::vector<std::string> TrackJson::Strings(const char* key) {
    std::vector<std::string> out;
    const json* v = Find(key);
    if (!v) return out;
    if (!v->is_array()) {
        Fail(std::string("\"") + key + "\" must be a list of texts");
        return out;
    }
    for (const json& e : *v) {
        if (!e.is_string()) {
            Fail(std::string("\"") + key + "\" holds " + e.dump() + ", not a text");
            // A bad item is dropped and the rest kept, so positions in the result can differ from
            // those in the file.
            continue;
        }
        out.push_back(e.get<std::string>());
    }
    return out;
}

const json& TrackJson::Array(const char* key) {
    // Static because a reference is returned: it must stay valid after the call.
    static const json empty = json::array();
    const json* v = Find(key);
    if (!v) return empty;
    if (!v->is_array()) {
        Fail(std::string("\"") + key + "\" must be a list");
        return empty;
    }
    return *v;
}

const json* TrackJson::Object(const char* key) {
    const json* v = Find(key);
    if (v && !v->is_object()) {
        Fail(std::string("\"") + key + "\" must be an object");
        return nullptr;
    }
    return v;
}

// The result is the position in names, so reordering that list changes what callers get.
int TrackJson::Choice(const char* key, std::initializer_list<const char*> names, int fallback,
                      bool required) {
    const std::string text = String(key, "", required);
    if (text.empty()) return fallback;
    int i = 0;
    for (const char* n : names) {
        if (text == n) return i;
        ++i;
    }
    std::string list;
    for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    Fail(std::string("\"") + key + "\" is \"" + text + "\", not one of " + list);
    return fallback;
}

void TrackJson::CheckUnread() {
    if (!isObject_) return;
    for (const auto& [key, value] : node_.items()) {
        (void)value;
        if (key.starts_with("_")) continue;
        if (std::find(read_.begin(), read_.end(), key) == read_.end())
            Fail("unknown entry \"" + key + "\"");
    }
}

}  // namespace qv

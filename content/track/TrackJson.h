#pragma once
// Reading one entry of a track table: typed fields with defaults, a note of
// every fault with the entry's name, and a check for keys nobody reads.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace qv {

class TrackJson {
public:
    // where: e.g. "segment \"C05\", obstacle 2"; problems collects the faults.
    TrackJson(const nlohmann::json& node, std::string where, std::vector<std::string>& problems);

    bool ok() const { return isObject_; }
    const std::string& where() const { return where_; }
    void Fail(const std::string& what) const;

    bool Has(const char* key) const;
    std::string String(const char* key, const std::string& fallback, bool required = false);
    float Number(const char* key, float fallback, float lo, float hi, bool required = false);
    int Integer(const char* key, int fallback, int lo, int hi, bool required = false);
    bool Bool(const char* key, bool fallback);
    Color32 Colour(const char* key);
    std::vector<std::string> Strings(const char* key);
    // The array under key (empty when absent; a fault when not an array).
    const nlohmann::json& Array(const char* key);
    const nlohmann::json* Object(const char* key);
    // One of the names; the index of the match, or fallback (a fault when the text is unknown).
    int Choice(const char* key, std::initializer_list<const char*> names, int fallback,
               bool required = false);
    // Keys that were never asked for are typing mistakes; "_" keys are notes.
    void CheckUnread();

    static bool ParseColour(const std::string& text, Color32& out);

private:
    const nlohmann::json* Find(const char* key);
    const nlohmann::json& node_;
    std::string where_;
    std::vector<std::string>& problems_;
    std::vector<std::string> read_;
    bool isObject_;
};

}  // namespace qv

#pragma once
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace qv {

// Text and integer values under text keys, kept in one human-readable file. Main thread only.
// Never opened, it is a storage in memory that Flush does not write anywhere.
class Preferences {
public:
    Preferences() = default;
    ~Preferences();  // flushes pending changes
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Loads `path`. A missing file is an empty storage; a damaged file is moved aside (kept as
    // path.corrupt-<time>) and every whole, valid entry of it is still loaded. False only when the
    // file exists but cannot be read; it is then never overwritten by this storage.
    bool Open(const std::string& path);
    const std::string& path() const { return path_; }

    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    int GetInt(const std::string& key, int defaultValue = 0) const;
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file atomically when something changed since the last write.
    bool Flush();
    bool HasUnsavedChanges() const { return dirty_; }

    // The file's text for the current values, and its reading; exposed for tests and tools.
    std::string Serialize() const;
    using Value = std::variant<std::string, int>;
    // False when the file is damaged. A bad header leaves `out` empty; a bad or cut-off entry
    // line is skipped, named in `dropped`, and every whole entry is still read.
    static bool Parse(const std::string& text, std::map<std::string, Value>& out,
                      std::string& error, std::vector<std::string>* dropped = nullptr);

    static constexpr const char* kHeader = "# quorvane preferences 1";

private:
    void Set(const std::string& key, Value value);

    std::map<std::string, Value> values_;
    std::string path_;
    bool dirty_ = false;
    bool writeBlocked_ = false;
    bool reportedWriteError_ = false;
};

}  // namespace qv

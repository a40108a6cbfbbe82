#pragma once
// One text of the catalogue in every language, read as table[language]. The
// catalogue fills the tables once; game code can only read them.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace qv {

inline constexpr int kLanguageCount = 11;

class TextTable {
public:
    TextTable() = default;
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

    // Loads the catalogue on first use. An index outside 0..10 reads as "".
    const std::string& operator[](int language) const;
    size_t size() const { return texts_.size(); }
    std::array<std::string, kLanguageCount>::const_iterator begin() const;
    std::array<std::string, kLanguageCount>::const_iterator end() const;

private:
    friend class AllLanguages;
    std::array<std::string, kLanguageCount> texts_;
};

// One table per thing (a character, a board, a reward kind): table[thing][language].
class NestedTextTable {
public:
    explicit NestedTextTable(size_t things) : things_(things) {}
    NestedTextTable(const NestedTextTable&) = delete;
    NestedTextTable& operator=(const NestedTextTable&) = delete;

    // A thing outside the table reads as a table of empty texts.
    const TextTable& operator[](int thing) const;
    size_t size() const { return things_.size(); }
    std::vector<TextTable>::const_iterator begin() const { return things_.begin(); }
    std::vector<TextTable>::const_iterator end() const { return things_.end(); }

private:
    friend class AllLanguages;
    std::vector<TextTable> things_;
};

}  // namespace qv

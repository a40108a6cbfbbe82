#pragma once
// The list answer of the score server: one row per line feed, fields "name;avatar;score".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::protocol {

struct ListRow {
    std::string name;
    std::string avatar;  // an http(s) address or "Null"
    int64_t score = 0;
};

// "null" for no rows; rows joined by line feeds, no trailing one.
std::string FormatList(const std::vector<ListRow>& rows);
void AppendListRow(std::string& out, const ListRow& row);

struct RankedRow {
    int rank = 0;  // 1-based; blank lines are skipped but still take a rank
    std::vector<std::string> fields;
};
// Reads a list answer the way the game does; "null" and "" give no rows.
std::vector<RankedRow> ParseList(std::string_view text);

// Drops ";", line breaks and other control characters so a value can never add a field or
// a row to a list answer.
std::string CleanListField(std::string_view text);

}  // namespace qv::protocol

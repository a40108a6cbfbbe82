/*
 * Writes score rows as list text and splits such text back into ranked fields. The writers copy
 * name and avatar unchanged, so values must have gone through CleanListField beforehand.
 */
#include "server/protocol/ListText.h"

#include "server/protocol/Records.h"
#include "server/protocol/ScoreProtocol.h"

namespace qv::protocol {

void AppendListRow(std::string& out, const ListRow& row) {
    if (!out.empty()) out += '\n';
    out += row.name;
    out += ';';
    out += row.avatar;
    out += ';';
    out += std::to_string(row.score);
}

std::string FormatList(const std::vector<ListRow>& rows) {
    if (rows.empty()) return kAnswerNoData;
    std::string out;
    out.reserve(rows.size() * 48);
    for (const ListRow& row : rows) AppendListRow(out, row);
    return out;
}

std::vector<RankedRow> ParseList(std::string_view text) {
    std::vector<RankedRow> rows;
    if (text.empty() || text == kAnswerNoData) return rows;
    int index = 0;
    // The index counts blank lines too: "a;x;5", a blank line and "b;y;3" get ranks 1 and 3.
    for (const std::string& piece : SplitFields(text, '\n')) {
        ++index;
        if (piece.empty()) continue;
        rows.push_back({index, SplitFields(piece, ';')});
    }
    return rows;
}

std::string CleanListField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Bytes from 0x80 up stay, which keeps UTF-8 names whole; as signed chars they would fall
    // below 0x20 and be dropped.
    for (unsigned char c : text) {
        if (c == ';' || c < 0x20 || c == 0x7F) continue;
        out += static_cast<char>(c);
    }
    return out;
}

}  // namespace qv::protocol

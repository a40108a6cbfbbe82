#include "server/score/BoardCache.h"

#include <algorithm>
#include <mutex>

#include "server/protocol/ScoreProtocol.h"

namespace qv::score {

BoardAnswer BoardAnswer::From(const std::vector<protocol::ListRow>& rows) {
    BoardAnswer answer;
    answer.rowEnds.reserve(rows.size());
    for (const protocol::ListRow& row : rows) {
        protocol::AppendListRow(answer.text, row);
        answer.rowEnds.push_back(answer.text.size());
    }
    return answer;
}

std::string BoardAnswer::FirstRows(int count) const {
    if (rowEnds.empty() || count <= 0) return protocol::kAnswerNoData;
    size_t n = std::min(rowEnds.size(), static_cast<size_t>(count));
    return text.substr(0, rowEnds[n - 1]);
}

size_t BoardCache::SlotOf(Board board, const std::string& country) {
    if (board == Board::World) return 0;
    if (board == Board::Race) return 1;
    if (country.size() != 2 || country[0] < 'A' || country[0] > 'Z' || country[1] < 'A' ||
        country[1] > 'Z')
        return kSlots;
    return 2 + static_cast<size_t>(country[0] - 'A') * 26 + static_cast<size_t>(country[1] - 'A');
}

bool BoardCache::Find(Board board, const std::string& country, int limit, std::string& text) {
    size_t index = SlotOf(board, country);
    if (lifetime_.count() <= 0 || index >= kSlots) return false;
    Slot& slot = slots_[index];
    std::shared_lock lock(slot.mutex);
    if (!slot.filled) return false;
    auto age = std::chrono::steady_clock::now() - slot.made;
    if (age > lifetime_) return false;
    bool fresh = slot.generation == generation_ || age < refresh_;
    // Past a commit, a stale answer still serves everyone but the one reader that refreshes
    // it; should that reader fail, the lifetime ends the wait.
    if (!fresh && (refresh_.count() <= 0 || !slot.refreshing.exchange(true))) return false;
    text = slot.answer.FirstRows(limit);
    return true;
}

void BoardCache::Keep(Board board, const std::string& country, BoardAnswer answer,
                      uint64_t generation) {
    size_t index = SlotOf(board, country);
    if (lifetime_.count() <= 0 || index >= kSlots) return;
    Slot& slot = slots_[index];
    std::unique_lock lock(slot.mutex);
    slot.answer = std::move(answer);
    slot.generation = generation;
    slot.made = std::chrono::steady_clock::now();
    slot.filled = true;
    slot.refreshing = false;
}

}  // namespace qv::score

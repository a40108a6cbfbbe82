#pragma once
// Keeps the top rows of each board as answer text for a short while. A commit makes entries
// stale once they are `refresh` old, so under a stream of posts each board is read again at
// most that often, and one reader refreshes it while the others keep the answer they have.
// Each thread keeps its own reference to the answers it serves and only looks at the shared
// slot again when a newer answer was kept, so a hit takes no lock and writes no shared memory.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "server/protocol/ListText.h"
#include "server/score/ScoreStore.h"

namespace qv::score {

// The answer text of a board's top rows; shorter lists are prefixes of it.
struct BoardAnswer {
    std::string text;
    std::vector<size_t> rowEnds;

    static BoardAnswer From(const std::vector<protocol::ListRow>& rows);
    // "null" when there are no rows.
    std::string FirstRows(int count) const;
};

class BoardCache {
public:
    BoardCache(std::chrono::milliseconds lifetime, std::chrono::milliseconds refresh);

    void Invalidate() { ++generation_; }
    uint64_t generation() const { return generation_; }

    // The first `limit` rows of a fresh answer; false when the caller should read the board
    // and Keep it.
    bool Find(Board board, const std::string& country, int limit, std::string& text);
    // `generation` is the one read before the rows were fetched, so rows fetched while a
    // commit happened are never kept as fresh.
    void Keep(Board board, const std::string& country, BoardAnswer answer, uint64_t generation);

private:
    struct Entry {
        BoardAnswer answer;
        uint64_t generation = 0;
        std::chrono::steady_clock::time_point made;
    };
    struct Slot {
        mutable std::shared_mutex mutex;
        std::shared_ptr<const Entry> entry;  // under `mutex`
        std::atomic<uint64_t> version{0};    // one more for every answer kept
        std::atomic<bool> refreshing{false};
    };
    // One slot each for the world and race boards and for every two-letter country, so a
    // lookup builds no key; readers share the slot's lock.
    static constexpr size_t kSlots = 2 + 26 * 26;
    static size_t SlotOf(Board board, const std::string& country);
    // This thread's reference to the slot's newest answer; null while there is none.
    const Entry* Current(size_t index);

    std::chrono::milliseconds lifetime_, refresh_;
    uint64_t id_;  // tells this cache's thread-local references from another's
    std::atomic<uint64_t> generation_{0};
    std::array<Slot, kSlots> slots_;
};

}  // namespace qv::score

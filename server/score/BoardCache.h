#pragma once
// Keeps the top rows of each board as answer text for a short while. A commit makes every
// entry stale at once, so a list asked after a post's "Done" always shows that post: a
// reader that finds its board stale waits for the one read in flight (or makes it), and all
// the readers waiting share that one read. Each thread keeps its own reference to the
// answers it serves and only looks at the shared slot again when a newer answer was kept, so
// a hit takes no lock and writes no shared memory.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    using Reader = std::function<std::string(std::vector<protocol::ListRow>&)>;

    // An answer is fresh for `lifetime` unless a commit comes first; past its lifetime (other
    // processes may have posted) it still serves while the read that replaces it is in
    // flight, so a stalled database does not stop the lists it has.
    explicit BoardCache(std::chrono::milliseconds lifetime);

    void Invalidate() { ++generation_; }
    uint64_t generation() const { return generation_; }

    // The first `limit` rows of a fresh answer without waiting; false when the caller should
    // go on to Refresh, where it may wait.
    bool Find(Board board, const std::string& country, int limit, std::string& text);
    // The first `limit` rows of an answer at least as new as the last commit before the
    // call: from the slot, from the read in flight, or from a read of its own through `read`.
    // Error text when the board cannot be read. With `later`, an answer that is only old
    // (no commit since) is served at once and `later` gets the read that replaces it, to run
    // after the answer is on its way, so a stalled database holds up no list it can answer.
    std::string Refresh(Board board, const std::string& country, int limit, const Reader& read,
                        std::string& text, std::function<void()>* later = nullptr);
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
        std::shared_ptr<const Entry> entry;   // under `mutex`
        std::atomic<uint64_t> version{0};     // one more for every answer kept
        std::atomic<bool> refreshing{false};  // a read is in flight; set under `flight`
        std::mutex flight;
        std::condition_variable landed;
    };
    // One slot each for the world and race boards and for every two-letter country, so a
    // lookup builds no key; readers share the slot's lock.
    static constexpr size_t kSlots = 2 + 26 * 26;
    static size_t SlotOf(Board board, const std::string& country);
    // This thread's reference to the slot's newest answer; null while there is none.
    const Entry* Current(size_t index);

    // How long a reader waits for a read in flight before it gives up on it.
    static constexpr auto kFlightWait = std::chrono::seconds(2);
    std::chrono::milliseconds lifetime_;
    uint64_t id_;  // tells this cache's thread-local references from another's
    std::atomic<uint64_t> generation_{0};
    std::array<Slot, kSlots> slots_;
};

}  // namespace qv::score

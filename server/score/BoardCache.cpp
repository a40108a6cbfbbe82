/*
 * Serves board rows from memory, one slot per board, and lets one caller at a time replace a
 * slot's stale entry. Find answers from the entry this thread holds, judged by commit generation
 * and age; when it returns false, Refresh waits for the running read or claims the slot and reads.
 * In a slot, `mutex` guards the entry and `flight` guards the claim and the waiting. Keep stores
 * an entry and raises the version, which tells other threads to fetch it.
 */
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

// With rowEnds {10, 22, 35}, a count of 2 returns the first 22 bytes and a count of 50 all 35. A
// count of zero or less gives the same answer as an empty board.
std::string BoardAnswer::FirstRows(int count) const {
    if (rowEnds.empty() || count <= 0) return protocol::kAnswerNoData;
    size_t n = std::min(rowEnds.size(), static_cast<size_t>(count));
    return text.substr(0, rowEnds[n - 1]);
}

// Countries follow the two fixed boards in base 26: "AA" is 2, "AB" is 3, "ZZ" is 2 + 25 * 26 + 25
// = 677, the last slot. Anything but two capitals gives kSlots, which callers must check before
// indexing.
size_t BoardCache::SlotOf(Board board, const std::string& country) {
    if (board == Board::World) return 0;
    if (board == Board::Race) return 1;
    if (country.size() != 2 || country[0] < 'A' || country[0] > 'Z' || country[1] < 'A' ||
        country[1] > 'Z')
        return kSlots;
    return 2 + static_cast<size_t>(country[0] - 'A') * 26 + static_cast<size_t>(country[1] - 'A');
}

BoardCache::BoardCache(std::chrono::milliseconds lifetime) : lifetime_(lifetime) {
    static std::atomic<uint64_t> caches{0};
    // Numbers start at 1 and are not reused, so a new cache at a destroyed one's address cannot
    // pick up its thread-local entries.
    id_ = ++caches;
}

const BoardCache::Entry* BoardCache::Current(size_t index) {
    struct Held {
        uint64_t version = 0;
        std::shared_ptr<const Entry> entry;
    };
    struct Copies {
        uint64_t cache = 0;
        std::vector<Held> slots;
    };
    // A thread serves one cache in the server; tests may run a few one after another.
    thread_local std::vector<Copies> copies;
    Copies* mine = nullptr;
    for (Copies& c : copies)
        if (c.cache == id_) mine = &c;
    if (!mine) {
        mine = &copies.emplace_back();
        mine->cache = id_;
        mine->slots.resize(kSlots);
    }
    Held& held = mine->slots[index];
    Slot& slot = slots_[index];
    if (slot.version.load(std::memory_order_acquire) != held.version) {
        std::shared_lock lock(slot.mutex);
        held.entry = slot.entry;
        // Keep changes entry and version under this lock, so the two match here and relaxed order
        // is enough.
        held.version = slot.version.load(std::memory_order_relaxed);
    }
    return held.entry.get();
}

bool BoardCache::Find(Board board, const std::string& country, int limit, std::string& text) {
    size_t index = SlotOf(board, country);
    if (lifetime_.count() <= 0 || index >= kSlots) return false;
    const Entry* entry = Current(index);
    if (!entry || entry->generation != generation_) return false;
    if (std::chrono::steady_clock::now() - entry->made > lifetime_ &&
        !slots_[index].refreshing.load(std::memory_order_acquire))
        return false;
    text = entry->answer.FirstRows(limit);
    return true;
}

std::string BoardCache::Refresh(Board board, const std::string& country, int limit,
                                const Reader& read, std::string& text,
                                std::function<void()>* later) {
    const uint64_t wanted = generation_;
    size_t index = SlotOf(board, country);
    std::vector<protocol::ListRow> rows;
    if (lifetime_.count() <= 0 || index >= kSlots) {
        if (std::string error = read(rows); !error.empty()) return error;
        text = BoardAnswer::From(rows).FirstRows(limit);
        return {};
    }
    Slot& slot = slots_[index];
    auto newest = [&] {
        std::shared_lock lock(slot.mutex);
        return slot.entry;
    };
    // Fixed once, so repeated wake-ups do not lengthen the total wait.
    const auto giveUp = std::chrono::steady_clock::now() + kFlightWait;
    std::unique_lock flight(slot.flight);
    std::shared_ptr<const Entry> entry;
    for (;;) {
        entry = newest();
        const bool current = entry && entry->generation >= wanted;
        if (current &&
            (std::chrono::steady_clock::now() - entry->made <= lifetime_ || slot.refreshing)) {
            text = entry->answer.FirstRows(limit);
            return {};
        }
        if (!slot.refreshing) break;
        if (slot.landed.wait_until(flight, giveUp) == std::cv_status::timeout)
            return "the board is being read and the read takes too long";
    }
    slot.refreshing = true;
    // Taken before the rows are read: a commit during the read leaves the entry with an older
    // number, which Find rejects.
    const uint64_t generation = generation_;
    flight.unlock();
    // The claim passes to `later`, so the caller must run it while this cache lives: until then
    // `refreshing` stays set and other callers get the old entry or wait.
    if (later && entry && entry->generation >= wanted) {
        text = entry->answer.FirstRows(limit);
        *later = [this, board, country, read, generation, &slot] {
            std::vector<protocol::ListRow> fresh;
            if (read(fresh).empty()) Keep(board, country, BoardAnswer::From(fresh), generation);
            std::lock_guard landed(slot.flight);
            slot.refreshing = false;
            slot.landed.notify_all();
        };
        return {};
    }
    std::string error = read(rows);
    BoardAnswer answer;
    if (error.empty()) {
        answer = BoardAnswer::From(rows);
        text = answer.FirstRows(limit);
        // Stored before the flag is cleared, so woken waiters find it. After a failed read they
        // find the flag down, and one of them claims the next read.
        Keep(board, country, std::move(answer), generation);
    }
    flight.lock();
    slot.refreshing = false;
    slot.landed.notify_all();
    // Only its age was against the old answer: better than none while the database fails.
    if (!error.empty() && entry && entry->generation >= wanted) {
        text = entry->answer.FirstRows(limit);
        return {};
    }
    return error;
}

void BoardCache::Keep(Board board, const std::string& country, BoardAnswer answer,
                      uint64_t generation) {
    size_t index = SlotOf(board, country);
    if (lifetime_.count() <= 0 || index >= kSlots) return;
    auto entry = std::make_shared<const Entry>(
        Entry{std::move(answer), generation, std::chrono::steady_clock::now()});
    Slot& slot = slots_[index];
    std::unique_lock lock(slot.mutex);
    slot.entry = std::move(entry);
    slot.version.fetch_add(1, std::memory_order_release);
}

}  // namespace qv::score

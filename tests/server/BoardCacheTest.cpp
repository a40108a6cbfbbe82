#include <gtest/gtest.h>

#include <thread>

#include "server/score/BoardCache.h"

using namespace std::chrono_literals;
using qv::protocol::ListRow;
using qv::score::Board;
using qv::score::BoardAnswer;
using qv::score::BoardCache;

namespace {

BoardAnswer CacheRows(std::initializer_list<ListRow> rows) {
    return BoardAnswer::From(std::vector<ListRow>(rows));
}

std::string CachedText(BoardCache& cache, Board board, const std::string& country = "") {
    std::string text;
    return cache.Find(board, country, 30, text) ? text : "(miss)";
}

}  // namespace

// Each thread keeps its own reference to an answer it served; a newer answer kept by another
// thread must replace it, and one cache's answers must never show through another's.
TEST(BoardCacheTest, EveryThreadServesTheNewestAnswerOfItsOwnCache) {
    BoardCache cache(10s, 100ms);
    EXPECT_EQ(CachedText(cache, Board::World), "(miss)");
    cache.Keep(Board::World, "", CacheRows({{"Ann", "Null", 10}}), cache.generation());
    EXPECT_EQ(CachedText(cache, Board::World), "Ann;Null;10");

    std::thread([&] {
        cache.Keep(Board::World, "", CacheRows({{"Bob", "Null", 20}, {"Ann", "Null", 10}}),
                   cache.generation());
        cache.Keep(Board::Country, "VN", CacheRows({{"Cam", "Null", 5}}), cache.generation());
    }).join();
    EXPECT_EQ(CachedText(cache, Board::World), "Bob;Null;20\nAnn;Null;10");
    EXPECT_EQ(CachedText(cache, Board::Country, "VN"), "Cam;Null;5");
    EXPECT_EQ(CachedText(cache, Board::Country, "DE"), "(miss)");
    std::string first;
    ASSERT_TRUE(cache.Find(Board::World, "", 1, first));
    EXPECT_EQ(first, "Bob;Null;20");

    BoardCache other(10s, 100ms);
    EXPECT_EQ(CachedText(other, Board::World), "(miss)");
    EXPECT_EQ(CachedText(other, Board::Country, "VN"), "(miss)");
}

// Past a commit and the refresh time, one reader is sent to the database while the others
// keep serving the answer they have; the answer it brings back is then served to all.
TEST(BoardCacheTest, AStaleAnswerIsRefreshedByOneReader) {
    BoardCache cache(10s, 20ms);
    cache.Keep(Board::World, "", CacheRows({{"Ann", "Null", 10}}), cache.generation());
    cache.Invalidate();
    EXPECT_EQ(CachedText(cache, Board::World), "Ann;Null;10") << "within the refresh time";
    std::this_thread::sleep_for(40ms);
    uint64_t generation = cache.generation();
    EXPECT_EQ(CachedText(cache, Board::World), "(miss)");
    std::string seen;
    std::thread([&] { seen = CachedText(cache, Board::World); }).join();
    EXPECT_EQ(seen, "Ann;Null;10") << "a second reader waits for no refresh";
    cache.Keep(Board::World, "", CacheRows({{"Bob", "Null", 20}}), generation);
    EXPECT_EQ(CachedText(cache, Board::World), "Bob;Null;20");
    std::thread([&] { seen = CachedText(cache, Board::World); }).join();
    EXPECT_EQ(seen, "Bob;Null;20");
}

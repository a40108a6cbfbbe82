#include <gtest/gtest.h>

#include <atomic>
#include <future>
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
    BoardCache cache(10s);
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

    BoardCache other(10s);
    EXPECT_EQ(CachedText(other, Board::World), "(miss)");
    EXPECT_EQ(CachedText(other, Board::Country, "VN"), "(miss)");
}

// A list asked after a commit never gets the answer from before it; the readers that find
// the board stale share one read, and a failed read falls back to the old answer only when
// no commit came between.
TEST(BoardCacheTest, AfterACommitReadersWaitForOneSharedRead) {
    BoardCache cache(10s);
    cache.Keep(Board::World, "", CacheRows({{"Ann", "Null", 10}}), cache.generation());
    cache.Invalidate();
    EXPECT_EQ(CachedText(cache, Board::World), "(miss)");

    std::atomic<int> reads{0};
    std::promise<void> inRead, release;
    auto released = release.get_future().share();
    auto slowRead = [&](std::vector<ListRow>& rows) {
        ++reads;
        inRead.set_value();
        released.wait();
        rows = {{"Bob", "Null", 20}, {"Ann", "Null", 10}};
        return std::string();
    };
    auto countedRead = [&](std::vector<ListRow>& rows) {
        ++reads;
        rows = {{"Cid", "Null", 1}};
        return std::string();
    };
    std::string first, second;
    std::thread a([&] { EXPECT_EQ(cache.Refresh(Board::World, "", 30, slowRead, first), ""); });
    inRead.get_future().wait();
    std::thread b([&] { EXPECT_EQ(cache.Refresh(Board::World, "", 1, countedRead, second), ""); });
    release.set_value();
    a.join();
    b.join();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(first, "Bob;Null;20\nAnn;Null;10");
    EXPECT_EQ(second, "Bob;Null;20");
    EXPECT_EQ(CachedText(cache, Board::World), "Bob;Null;20\nAnn;Null;10");

    auto failing = [](std::vector<ListRow>&) { return std::string("database down"); };
    std::string text;
    cache.Invalidate();
    EXPECT_EQ(cache.Refresh(Board::World, "", 30, failing, text), "database down")
        << "a commit came since the old answer";

    BoardCache aging(1ms);
    aging.Keep(Board::Race, "", CacheRows({{"Dee", "Null", 3}}), aging.generation());
    std::this_thread::sleep_for(5ms);  // only its age is against it
    EXPECT_EQ(CachedText(aging, Board::Race), "(miss)");
    EXPECT_EQ(aging.Refresh(Board::Race, "", 30, failing, text), "");
    EXPECT_EQ(text, "Dee;Null;3");
}

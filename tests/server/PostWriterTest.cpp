// Group commit: every waiting post gets its own true answer, even when a batch fails.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "server/score/PostWriter.h"

namespace qv::score {
namespace {

// Holds the first write until released, so later posts pile up into one batch; refuses any
// batch that holds the device "poison".
class FlakyStore : public ScoreStore {
public:
    std::string WritePosts(std::span<const ScorePost> posts,
                           std::vector<PostOutcome>& outcomes) override {
        outcomes.assign(posts.size(), PostOutcome::Stored);
        {
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return open; });
            ++calls;
        }
        for (const ScorePost& p : posts)
            if (p.idUser == "poison") return "disk on fire";
        std::lock_guard lock(mutex);
        for (const ScorePost& p : posts) stored.push_back(p.idUser);
        return {};
    }
    std::string ReadBoard(Board, std::string_view, int, std::vector<protocol::ListRow>&) override {
        return {};
    }
    std::string CountPlayers(int64_t& count) override {
        count = static_cast<int64_t>(stored.size());
        return {};
    }
    const char* Kind() const override { return "flaky"; }

    void Release() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        released.notify_all();
    }

    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    int calls = 0;
    std::vector<std::string> stored;
};

TEST(PostWriterTest, AFailedBatchOnlyFailsTheBadPost) {
    FlakyStore store;
    std::atomic<int> commits{0};
    PostWriter writer(store, [&] { ++commits; });
    const std::vector<std::string> ids = {"first", "a", "b", "poison", "c", "d"};
    std::vector<std::string> errors(ids.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < ids.size(); ++i) {
        threads.emplace_back([&, i] {
            ScorePost post;
            post.idUser = ids[i];
            errors[i] = writer.Write(post);
        });
        if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    store.Release();
    for (auto& t : threads) t.join();

    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(errors[i].empty(), ids[i] != "poison") << ids[i] << ": " << errors[i];
    EXPECT_EQ(store.stored.size(), ids.size() - 1);
    EXPECT_GE(commits, 1);
    EXPECT_EQ(writer.posts(), ids.size());
}

TEST(PostWriterTest, StopStoresWhatIsQueuedThenRefuses) {
    FlakyStore store;
    store.Release();
    PostWriter writer(store, nullptr);
    ScorePost post;
    post.idUser = "x";
    EXPECT_EQ(writer.Write(post), "");
    writer.Stop();
    EXPECT_NE(writer.Write(post), "");
    EXPECT_EQ(store.stored.size(), 1u);
}

}  // namespace
}  // namespace qv::score

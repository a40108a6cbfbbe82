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
        // One outcome is filled in for each post before the wait or a refusal, so the vector
        // matches the batch in size even when the call returns an error.
        outcomes.assign(posts.size(), PostOutcome::Stored);
        {
            // The lock covers just the wait and the counter. The thread that calls WritePosts
            // sleeps here until Release sets open, and posts sent in the meantime queue up behind
            // it in the writer.
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return open; });
            ++calls;
        }
        // The whole batch is searched before anything goes into stored, so a refused batch leaves
        // no part of itself behind, like a rolled-back transaction. Good posts can then be written
        // again without appearing twice.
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
            // The flag changes under the mutex, so a waiter cannot test it, find it false and then
            // miss the notification.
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
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // its own slot of errors, so the vector needs no lock.
        threads.emplace_back([&, i] {
            ScorePost post;
            post.idUser = ids[i];
            errors[i] = writer.Write(post);
        });
        // The pause lets "first" reach the store and block there by itself; the other five then
        // pile up behind it, with "poison" in their midst.
        if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    store.Release();
    for (auto& t : threads) t.join();

    // An empty error means the post was stored. The four good posts that may share a batch with
    // "poison" must still get one.
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(errors[i].empty(), ids[i] != "poison") << ids[i] << ": " << errors[i];
    EXPECT_EQ(store.stored.size(), ids.size() - 1);
    // How the posts fall into batches depends on timing, so the number of commits has just a lower
    // bound.
    EXPECT_GE(commits, 1);
    // The writer counts all six posts, the refused one too, while the store holds five.
    EXPECT_EQ(writer.posts(), ids.size());
}

// A commit not yet synced to disk is not acknowledged, and one whose sync failed is not "Done".
class SlowDiskStore : public FlakyStore {
public:
    std::string SyncCommits() override {
        std::unique_lock lock(mutex);
        // This waits on the same condition variable as WritePosts but for its own flag. The flag
        // stays set after the first Sync, so later commits pass at once with whatever syncError
        // holds then.
        released.wait(lock, [&] { return synced; });
        return syncError;
    }
    void Sync(std::string error) {
        {
            std::lock_guard lock(mutex);
            synced = true;
            syncError = std::move(error);
        }
        released.notify_all();
    }
    bool synced = false;
    std::string syncError;
};

TEST(PostWriterTest, AnswersOnlyAfterTheSync) {
    SlowDiskStore store;
    // Writes are let through from the start, so the sync is the one step that can hold the answer
    // back.
    store.Release();
    PostWriter writer(store, nullptr);
    std::atomic<bool> answered{false};
    std::string error;
    std::thread poster([&] {
        ScorePost post;
        post.idUser = "x";
        error = writer.Write(post);
        answered = true;
    });
    auto stored = [&] {
        std::lock_guard lock(store.mutex);
        return store.stored.size();
    };
    // Polls for up to 200 times 5 ms, about a second, until the row has reached the store.
    for (int i = 0; i < 200 && stored() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(stored(), 1u);  // committed...
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(answered);  // ...but not yet answered
    // The row is already in stored, yet the failed sync's message becomes the post's answer.
    store.Sync("disk gone");
    poster.join();
    EXPECT_EQ(error, "disk gone");

    // Clearing the error shows that one failed sync does not leave the writer refusing later
    // posts.
    store.Sync("");
    ScorePost post;
    post.idUser = "y";
    EXPECT_EQ(writer.Write(post), "");
}

TEST(PostWriterTest, StopStoresWhatIsQueuedThenRefuses) {
    FlakyStore store;
    store.Release();
    PostWriter writer(store, nullptr);
    ScorePost post;
    post.idUser = "x";
    EXPECT_EQ(writer.Write(post), "");
    writer.Stop();
    // A post after Stop gets an error at once instead of waiting for a writer that has ended, and
    // the store still holds one row.
    EXPECT_NE(writer.Write(post), "");
    EXPECT_EQ(store.stored.size(), 1u);
}

}  // namespace
}  // namespace qv::score

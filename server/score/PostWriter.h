#pragma once
// Group commit: request threads queue their posts and wait; one writer thread stores
// everything queued so far in one transaction, and sync threads make the commits durable
// and answer each post after that: many posts share one disk sync, and a group's sync
// starts as soon as its commit is done, beside the syncs of earlier groups.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/score/ScoreStore.h"

namespace qv::score {

class PostWriter {
public:
    // `committed` runs on the writer thread after each commit, before any post is answered.
    PostWriter(ScoreStore& store, std::function<void()> committed);
    ~PostWriter();
    PostWriter(const PostWriter&) = delete;
    PostWriter& operator=(const PostWriter&) = delete;

    // Blocks until the post is durable or refused by a limit (`outcome`). Error text, empty
    // when the store answered.
    std::string Write(const ScorePost& post, PostOutcome* outcome = nullptr);
    // Stores what is queued, then refuses new posts.
    void Stop();

    uint64_t commits() const { return commits_; }
    uint64_t posts() const { return posts_; }

private:
    struct Pending {
        const ScorePost* post = nullptr;
        std::string error;
        PostOutcome outcome = PostOutcome::Stored;
        // Each waiter is woken alone, not all at once; the answer is given under `m`, so
        // the waiter cannot return (and free this) before its wake-up is done.
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
    };
    void Run();
    void RunSync();
    void Store(std::vector<Pending*>& batch);

    ScoreStore& store_;
    std::function<void()> committed_;
    std::mutex mutex_;
    std::condition_variable queued_, stored_;
    std::vector<Pending*> queue_;
    std::vector<Pending*> unsynced_;  // committed, waiting for the disk
    bool stopping_ = false, written_ = false;
    std::atomic<uint64_t> commits_{0}, posts_{0};
    std::thread thread_;
    std::vector<std::thread> syncThreads_;
};

}  // namespace qv::score

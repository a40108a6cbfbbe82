#pragma once
// Group commit: request threads queue their posts and wait; one writer thread stores
// everything queued so far in one transaction and answers each post after the commit, so
// many posts share one disk sync.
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
        const ScorePost* post;
        std::string error;
        PostOutcome outcome = PostOutcome::Stored;
        bool done = false;
    };
    void Run();
    void Store(std::vector<Pending*>& batch);

    ScoreStore& store_;
    std::function<void()> committed_;
    std::mutex mutex_;
    std::condition_variable queued_, answered_;
    std::vector<Pending*> queue_;
    bool stopping_ = false;
    std::atomic<uint64_t> commits_{0}, posts_{0};
    std::thread thread_;
};

}  // namespace qv::score

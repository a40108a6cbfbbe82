#include "server/score/PostWriter.h"

namespace qv::score {

namespace {
constexpr size_t kBatchMax = 1024;
// Syncs that may be in flight at once. One more than a commit's time per sync's time
// suffices; disks take several flush requests together.
constexpr int kSyncThreads = 4;
}  // namespace

PostWriter::PostWriter(ScoreStore& store, std::function<void()> committed)
    : store_(store), committed_(std::move(committed)), thread_([this] { Run(); }) {
    for (int i = 0; i < kSyncThreads; ++i) syncThreads_.emplace_back([this] { RunSync(); });
}

PostWriter::~PostWriter() {
    Stop();
}

std::string PostWriter::Write(const ScorePost& post, PostOutcome* outcome) {
    Pending pending;
    pending.post = &post;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return "the server is stopping";
        queue_.push_back(&pending);
    }
    queued_.notify_one();
    std::unique_lock lock(pending.m);
    pending.cv.wait(lock, [&] { return pending.done; });
    if (outcome) *outcome = pending.outcome;
    return std::move(pending.error);
}

void PostWriter::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    if (thread_.joinable()) thread_.join();
    for (auto& t : syncThreads_)
        if (t.joinable()) t.join();
}

void PostWriter::Run() {
    std::vector<Pending*> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [&] { return !queue_.empty() || stopping_; });
            if (queue_.empty()) {
                written_ = true;
                stored_.notify_all();
                return;
            }
            size_t take = std::min(queue_.size(), kBatchMax);
            batch.assign(queue_.begin(), queue_.begin() + static_cast<long>(take));
            queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(take));
        }
        Store(batch);
        {
            std::lock_guard lock(mutex_);
            unsynced_.insert(unsynced_.end(), batch.begin(), batch.end());
        }
        stored_.notify_one();
    }
}

// Everything committed since a sync started waits for the next free sync thread, and shares
// it.
void PostWriter::RunSync() {
    std::vector<Pending*> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            stored_.wait(lock, [&] { return !unsynced_.empty() || written_; });
            if (unsynced_.empty()) return;
            batch.swap(unsynced_);
        }
        std::string error = store_.SyncCommits();
        for (Pending* p : batch) {
            // A post whose commit may not have reached the disk is not acknowledged.
            if (!error.empty() && p->error.empty()) p->error = error;
            std::lock_guard lock(p->m);
            p->done = true;
            p->cv.notify_one();
        }
        batch.clear();
    }
}

void PostWriter::Store(std::vector<Pending*>& batch) {
    std::vector<ScorePost> posts;
    posts.reserve(batch.size());
    for (Pending* p : batch) posts.push_back(*p->post);
    std::vector<PostOutcome> outcomes;
    std::string error = store_.CommitPosts(posts, outcomes);
    if (!error.empty() && batch.size() > 1) {
        // One post the database refuses must not cost the others their place.
        for (Pending* p : batch) {
            p->error = store_.CommitPosts({p->post, 1}, outcomes);
            if (p->error.empty()) {
                ++commits_;
                if (!outcomes.empty()) p->outcome = outcomes[0];
            }
        }
    } else {
        for (size_t i = 0; i < batch.size(); ++i) {
            batch[i]->error = error;
            if (error.empty() && i < outcomes.size()) batch[i]->outcome = outcomes[i];
        }
        if (error.empty()) ++commits_;
    }
    posts_ += batch.size();
    if (committed_) committed_();
}

}  // namespace qv::score

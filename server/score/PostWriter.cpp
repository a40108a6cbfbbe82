#include "server/score/PostWriter.h"

namespace qv::score {

namespace {
constexpr size_t kBatchMax = 1024;
}

PostWriter::PostWriter(ScoreStore& store, std::function<void()> committed)
    : store_(store), committed_(std::move(committed)), thread_([this] { Run(); }) {}

PostWriter::~PostWriter() {
    Stop();
}

std::string PostWriter::Write(const ScorePost& post, PostOutcome* outcome) {
    Pending pending{&post, {}, PostOutcome::Stored, false};
    std::unique_lock lock(mutex_);
    if (stopping_) return "the server is stopping";
    queue_.push_back(&pending);
    queued_.notify_one();
    answered_.wait(lock, [&] { return pending.done; });
    if (outcome) *outcome = pending.outcome;
    return std::move(pending.error);
}

void PostWriter::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
    }
    queued_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void PostWriter::Run() {
    std::vector<Pending*> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [&] { return !queue_.empty() || stopping_; });
            if (queue_.empty()) return;
            size_t take = std::min(queue_.size(), kBatchMax);
            batch.assign(queue_.begin(), queue_.begin() + static_cast<long>(take));
            queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(take));
        }
        Store(batch);
        {
            std::lock_guard lock(mutex_);
            for (Pending* p : batch) p->done = true;
        }
        answered_.notify_all();
    }
}

void PostWriter::Store(std::vector<Pending*>& batch) {
    std::vector<ScorePost> posts;
    posts.reserve(batch.size());
    for (Pending* p : batch) posts.push_back(*p->post);
    std::vector<PostOutcome> outcomes;
    std::string error = store_.WritePosts(posts, outcomes);
    if (!error.empty() && batch.size() > 1) {
        // One post the database refuses must not cost the others their place.
        for (Pending* p : batch) {
            p->error = store_.WritePosts({p->post, 1}, outcomes);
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

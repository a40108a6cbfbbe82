#pragma once
// A small pool of database connections for the reading threads: opened on demand up to a
// limit, then borrowers wait a bounded time for one to come back.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qv::score {

template <class Connection>
class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<Connection>(std::string& error)>;

    class Lease {
    public:
        Lease(ConnectionPool* pool, std::unique_ptr<Connection> c)
            : pool_(pool), connection_(std::move(c)) {}
        Lease(Lease&&) = default;
        ~Lease() {
            if (pool_ && connection_) pool_->Return(std::move(connection_));
        }
        explicit operator bool() const { return connection_ != nullptr; }
        Connection* operator->() const { return connection_.get(); }
        Connection& operator*() const { return *connection_; }
        // A broken connection is closed instead of going back to the pool.
        void Discard() {
            connection_.reset();
            pool_->Forget();
        }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> connection_;
    };

    ConnectionPool(size_t limit, Factory factory) : limit_(limit), factory_(std::move(factory)) {}

    // Past this, a stalled database refuses the request instead of holding its thread.
    static constexpr auto kWait = std::chrono::seconds(2);

    // An empty lease with `error` set when no connection could be opened or none came back
    // in time.
    Lease Borrow(std::string& error) {
        std::unique_lock lock(mutex_);
        if (!returned_.wait_for(lock, kWait, [&] { return !idle_.empty() || open_ < limit_; })) {
            error = "every database connection is busy, try again later";
            return Lease(this, nullptr);
        }
        if (!idle_.empty()) {
            std::unique_ptr<Connection> c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(this, std::move(c));
        }
        ++open_;
        lock.unlock();
        std::unique_ptr<Connection> c = factory_(error);
        if (!c) Forget();
        return Lease(this, std::move(c));
    }

private:
    void Return(std::unique_ptr<Connection> c) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(c));
        }
        returned_.notify_one();
    }
    void Forget() {
        {
            std::lock_guard lock(mutex_);
            --open_;
        }
        returned_.notify_one();
    }

    size_t limit_;
    Factory factory_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
    size_t open_ = 0;
};

}  // namespace qv::score

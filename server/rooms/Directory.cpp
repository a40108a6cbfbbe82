// The lobby of one process: the rooms of its relay threads, in memory, and (with Redis) the
// rooms of the other processes. Redis is worked by a thread of its own, so a stalled or
// lost Redis never holds up a relay: claims wait in a queue and are answered "busy" while
// it is gone, and everything this process holds is written again once it is back. Race
// searches are one step under the lock (alone) or one script in Redis (shared), so two
// searches on any relays never both make a room.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "server/rooms/Presence.h"
#include "server/rooms/RedisLink.h"

namespace qv::rooms {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A process that dies drops out of the others' lists within lease + refresh (< 1 s).
constexpr int kLeaseMs = 700;
constexpr int kRefreshMs = 150;
constexpr int kRedisTimeoutMs = 300;
constexpr int kReconnectMs = 500;
constexpr int kSweepMs = 5000;

class Directory final : public Presence {
public:
    explicit Directory(std::unique_ptr<RedisLink> link) : link_(std::move(link)) {
        if (link_) worker_ = std::thread([this] { Work(); });
    }

    ~Directory() override {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        if (!worker_.joinable()) return;
        worker_.join();
        std::vector<std::string> names;
        for (auto& [name, l] : local_) names.push_back(name);
        link_->Leave(relays_, names);
    }

    int Register(const std::string& address) override {
        std::lock_guard lock(m_);
        relays_.push_back(address);
        answers_.emplace_back();
        // Its lease at once: a seat or room of a relay without one is taken for dead.
        leaseDue_ = true;
        cv_.notify_one();
        return static_cast<int>(relays_.size()) - 1;
    }

    void ClaimName(int relay, uint64_t ticket, const std::string& name) override {
        std::lock_guard lock(m_);
        ClaimAnswer answer = ClaimAnswer::Granted;
        if (local_.count(name) || remote_.count(name))
            answer = ClaimAnswer::Taken;
        else if (link_ && !healthy_)
            answer = ClaimAnswer::Busy;
        else {
            local_[name] = {DirectoryRoom{name, relays_[relay], 0, 0, true}, false};
            if (link_) {
                claims_.push_back({relay, ticket, name});
                cv_.notify_one();
                return;
            }
        }
        Answer(relay, {ticket, name, answer, {}});
    }

    void Match(int relay, uint64_t ticket, const std::string& newRoom, int maxPlayers) override {
        std::lock_guard lock(m_);
        if (!link_) {
            std::deque<std::string>& queue = seats_[maxPlayers];
            while (!queue.empty()) {
                auto it = local_.find(queue.front());
                queue.pop_front();
                if (it != local_.end() && it->second.queued)
                    return Answer(relay, {ticket, newRoom, ClaimAnswer::Matched, it->second.room});
            }
        }
        if (local_.count(newRoom) || remote_.count(newRoom))
            return Answer(relay, {ticket, newRoom, ClaimAnswer::Taken, {}});
        if (link_ && !healthy_) return Answer(relay, {ticket, newRoom, ClaimAnswer::Busy, {}});
        Local& l = local_[newRoom];
        l.room = {newRoom, relays_[relay], 0, maxPlayers, true};
        if (link_) {
            matches_.push_back({relay, ticket, newRoom, maxPlayers});
            cv_.notify_one();
            return;
        }
        l.queued = maxPlayers;
        seats_[maxPlayers].insert(seats_[maxPlayers].end(), maxPlayers - 1, newRoom);
        Answer(relay, {ticket, newRoom, ClaimAnswer::Granted, {}});
    }

    std::vector<ClaimResult> Answers(int relay) override {
        std::vector<ClaimResult> out;
        if (!answers_[relay].waiting.load(std::memory_order_acquire)) return out;
        std::lock_guard lock(m_);
        out.swap(answers_[relay].results);
        answers_[relay].waiting = false;
        return out;
    }

    void Publish(const DirectoryRoom& room) override {
        std::lock_guard lock(m_);
        Local& l = local_[room.name];
        l.room = room;
        l.live = true;
        if (room.open && room.players < room.maxPlayers) {
            open_[room.name] = room;
        } else {
            open_.erase(room.name);
            Unqueue(l);
        }
        if (link_) dirty_[room.name] = room.address;
    }

    void Remove(const std::string& name) override {
        std::lock_guard lock(m_);
        auto it = local_.find(name);
        if (it == local_.end()) return;
        if (link_) dirty_[name] = it->second.room.address;
        Unqueue(it->second);
        local_.erase(it);
        open_.erase(name);
    }

    void ForEachOpen(int relay, const std::function<bool(const DirectoryRoom&)>& visit) override {
        std::lock_guard lock(m_);
        const std::string& self = relays_[relay];
        for (auto& [name, d] : open_)
            if (d.address != self && !visit(d)) return;
        for (const DirectoryRoom& d : remoteOpen_)
            if (!visit(d)) return;
    }

    std::optional<DirectoryRoom> Find(int relay, const std::string& name) override {
        std::lock_guard lock(m_);
        if (auto it = local_.find(name);
            it != local_.end() && it->second.live && it->second.room.address != relays_[relay])
            return it->second.room;
        if (auto it = remote_.find(name); it != remote_.end()) return it->second;
        return std::nullopt;
    }

    bool Healthy() const override { return !link_ || healthy_; }

private:
    struct Local {
        DirectoryRoom room;
        bool live = false;  // published by its relay (not only claimed)
        int queued = 0;     // the size of its seats on the search queue; 0: not queued
    };
    struct MatchAsk {
        int relay;
        uint64_t ticket;
        std::string name;
        int maxPlayers;
    };
    struct Unqueued {
        std::string name, holder;
        int maxPlayers;
    };
    struct Claim {
        int relay;
        uint64_t ticket;
        std::string name;
    };
    struct Mailbox {
        std::vector<ClaimResult> results;
        std::atomic<bool> waiting{false};
    };

    void Answer(int relay, ClaimResult r) {
        answers_[relay].results.push_back(std::move(r));
        answers_[relay].waiting.store(true, std::memory_order_release);
    }

    // Under the lock: every pending claim fails, the link being gone.
    void RefuseClaims(std::vector<Claim>& claims) {
        for (Claim& c : claims) {
            auto it = local_.find(c.name);
            if (it != local_.end() && !it->second.live) local_.erase(it);
            Answer(c.relay, {c.ticket, c.name, ClaimAnswer::Busy, {}});
        }
        claims.clear();
    }

    // Under the lock: the seats of a room that can no longer take a searcher.
    void Unqueue(Local& l) {
        if (!l.queued) return;
        if (link_) {
            unmatches_.push_back({l.room.name, l.room.address, l.queued});
            cv_.notify_one();
        } else {
            std::erase(seats_[l.queued], l.room.name);
        }
        l.queued = 0;
    }

    // Under the lock: seats whose removal did not reach Redis, for the next round.
    void Requeue(const std::vector<Unqueued>& u, size_t from) {
        unmatches_.insert(unmatches_.end(), u.begin() + static_cast<std::ptrdiff_t>(from), u.end());
    }

    void DropClaim(const std::string& name) {
        auto it = local_.find(name);
        if (it != local_.end() && !it->second.live) local_.erase(it);
    }

    void RefuseMatches(std::vector<MatchAsk>& asks, size_t from = 0) {
        for (size_t i = from; i < asks.size(); ++i) {
            DropClaim(asks[i].name);
            Answer(asks[i].relay, {asks[i].ticket, asks[i].name, ClaimAnswer::Busy, {}});
        }
        asks.clear();
    }

    // Locked on entry and exit; Redis is asked unlocked. A seat of this process's own
    // room that has meanwhile filled or closed (its removal not written yet) is skipped.
    bool RunMatches(std::unique_lock<std::mutex>& lock, std::vector<MatchAsk>& asks) {
        for (size_t i = 0; i < asks.size(); ++i) {
            const MatchAsk& a = asks[i];
            const std::string holder = relays_[a.relay];
            RoomWrite w{a.name, holder, RedisLink::Value({a.name, holder, 0, a.maxPlayers, true})};
            ClaimResult answer{a.ticket, a.name, ClaimAnswer::Busy, {}};
            for (int tries = 0; tries < 8; ++tries) {
                int result = 0;
                std::string seat;
                lock.unlock();
                bool ok = link_->Match(w, a.maxPlayers, result, seat);
                lock.lock();
                if (!ok) {
                    RefuseMatches(asks, i);
                    return false;
                }
                if (result != 2) {
                    answer.answer = result == 1 ? ClaimAnswer::Granted : ClaimAnswer::Taken;
                    break;
                }
                const size_t tab = seat.find('\t');
                if (tab == std::string::npos) continue;
                DirectoryRoom d{seat.substr(0, tab), seat.substr(tab + 1), 1, a.maxPlayers, true};
                auto own = local_.find(d.name);
                bool ours = std::find(relays_.begin(), relays_.end(), d.address) != relays_.end();
                if (own != local_.end() ? !own->second.queued : ours) continue;
                answer.answer = ClaimAnswer::Matched;
                answer.room = std::move(d);
                break;
            }
            if (answer.answer == ClaimAnswer::Granted) {
                if (auto it = local_.find(a.name); it != local_.end())
                    it->second.queued = a.maxPlayers;
            } else {
                DropClaim(a.name);
            }
            Answer(a.relay, std::move(answer));
        }
        asks.clear();
        return true;
    }

    void SetHealthy(bool up) {
        if (healthy_.exchange(up) != up)
            std::fprintf(stderr, "event=%s\n", up ? "room_lobby_restored" : "room_lobby_lost");
        if (!up) {
            remote_.clear();
            remoteOpen_.clear();
            republish_ = true;  // Redis may come back empty
        }
    }

    void Work() {
        auto nextRefresh = Clock::now(), nextConnect = Clock::now();
        auto nextSweep = Clock::now() + milliseconds(kSweepMs);
        std::unique_lock lock(m_);
        while (!stop_) {
            cv_.wait_until(lock, nextRefresh, [&] {
                // Seats left over from an outage wait for the link, not spin.
                return stop_ || !claims_.empty() || !matches_.empty() ||
                       (healthy_ && (leaseDue_ || !unmatches_.empty()));
            });
            if (stop_) break;
            std::vector<Claim> claims;
            claims.swap(claims_);
            std::vector<MatchAsk> matches;
            matches.swap(matches_);
            std::vector<Unqueued> unmatches;
            unmatches.swap(unmatches_);
            if (!link_->ok()) {
                SetHealthy(false);
                RefuseClaims(claims);
                RefuseMatches(matches);
                if (Clock::now() < nextConnect) {
                    nextRefresh = nextConnect;
                    Requeue(unmatches, 0);
                    continue;
                }
                lock.unlock();
                std::string error;
                bool up = link_->Connect(error);
                lock.lock();
                nextConnect = Clock::now() + milliseconds(kReconnectMs);
                if (!up) {
                    nextRefresh = nextConnect;
                    Requeue(unmatches, 0);
                    continue;
                }
                RefuseClaims(claims_);  // asked while connecting: answered busy, not late
                RefuseMatches(matches_);
            }
            // What to write: the claims, then every room when Redis may have lost them,
            // else what changed.
            std::vector<RoomWrite> writes;
            for (const Claim& c : claims)
                writes.push_back({c.name, relays_[c.relay],
                                  RedisLink::Value({c.name, relays_[c.relay], 0, 0, true})});
            bool full = republish_;
            if (full) {
                for (auto& [name, l] : local_)
                    if (l.live) writes.push_back({name, l.room.address, RedisLink::Value(l.room)});
            }
            for (auto& [name, holder] : dirty_) {
                auto it = local_.find(name);
                bool live = it != local_.end() && it->second.live;
                if (full && live) continue;
                writes.push_back({name, holder, live ? RedisLink::Value(it->second.room) : ""});
            }
            auto dirty = std::move(dirty_);
            dirty_.clear();
            republish_ = false;
            std::vector<std::string> relays = relays_;
            const bool leaseDue = std::exchange(leaseDue_, false);
            lock.unlock();

            // Seats off the queue first, so no search below takes one of them.
            bool ok = true;
            size_t unqueued = 0;
            for (; ok && unqueued < unmatches.size(); ++unqueued) {
                const Unqueued& u = unmatches[unqueued];
                ok = link_->Unmatch(u.name, u.holder, u.maxPlayers);
            }
            std::vector<int> results;
            ok = ok && link_->Write(writes, results);
            std::vector<DirectoryRoom> others;
            std::vector<std::string> dead;
            bool refreshed = false;
            if (ok && (leaseDue || Clock::now() >= nextRefresh)) {
                ok = link_->Refresh(relays, kLeaseMs, others, dead);
                refreshed = ok;
            }
            if (ok && refreshed && !dead.empty() && Clock::now() >= nextSweep) {
                ok = link_->Sweep(dead);
                nextSweep = Clock::now() + milliseconds(kSweepMs);
            }

            lock.lock();
            if (!ok) {
                // Nothing is known to be written: write it all again once reconnected.
                SetHealthy(false);
                RefuseClaims(claims);
                RefuseMatches(matches);
                Requeue(unmatches, unqueued > 0 ? unqueued - 1 : 0);  // from the one that failed
                for (auto& kv : dirty) dirty_.insert(kv);
                nextRefresh = Clock::now();
                continue;
            }
            for (size_t i = 0; i < claims.size(); ++i) {
                ClaimAnswer a = results[i] == 1 ? ClaimAnswer::Granted : ClaimAnswer::Taken;
                if (a == ClaimAnswer::Taken) {
                    auto it = local_.find(claims[i].name);
                    if (it != local_.end() && !it->second.live) local_.erase(it);
                }
                Answer(claims[i].relay, {claims[i].ticket, claims[i].name, a, {}});
            }
            for (size_t i = claims.size(); i < writes.size(); ++i)
                if (results[i] == 0 && !writes[i].value.empty())
                    std::fprintf(stderr, "event=room_name_conflict room=\"%s\" relay=%s\n",
                                 writes[i].name.c_str(), writes[i].holder.c_str());
            if (!RunMatches(lock, matches)) {
                SetHealthy(false);
                nextRefresh = Clock::now();
                continue;
            }
            if (refreshed) {
                remote_.clear();
                remoteOpen_.clear();
                for (DirectoryRoom& d : others) {
                    if (d.open && d.players < d.maxPlayers) remoteOpen_.push_back(d);
                    remote_[d.name] = std::move(d);
                }
                nextRefresh = Clock::now() + milliseconds(kRefreshMs);
                SetHealthy(true);
            }
        }
    }

    std::unique_ptr<RedisLink> link_;
    std::thread worker_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    std::vector<std::string> relays_;
    std::deque<Mailbox> answers_;
    std::unordered_map<std::string, Local> local_;  // claimed or live rooms of this process
    std::map<std::string, DirectoryRoom> open_;     // the joinable ones
    std::unordered_map<std::string, DirectoryRoom> remote_;  // live rooms of other processes
    std::vector<DirectoryRoom> remoteOpen_;
    std::vector<Claim> claims_;
    std::vector<MatchAsk> matches_;
    std::vector<Unqueued> unmatches_;
    std::map<int, std::deque<std::string>>
        seats_;                                 // without Redis: room names by size, oldest first
    std::map<std::string, std::string> dirty_;  // room -> holder, to write or release
    bool republish_ = false;
    bool leaseDue_ = false;  // a relay joined: renew the leases now
    std::atomic<bool> healthy_{true};
};

}  // namespace

std::unique_ptr<Presence> MakePresence(const std::string& url, std::string& error) {
    if (url.empty()) return std::make_unique<Directory>(nullptr);
    const std::string scheme = "redis://";
    std::string rest = url.starts_with(scheme) ? url.substr(scheme.size()) : std::string();
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    size_t colon = rest.rfind(':');
    int port = colon == std::string::npos ? 0 : std::atoi(rest.c_str() + colon + 1);
    if (rest.empty() || colon == 0 || colon == std::string::npos || port <= 0 || port > 65535) {
        error = "--presence needs redis://HOST:PORT, not \"" + url + "\"";
        return nullptr;
    }
    auto link = std::make_unique<RedisLink>(rest.substr(0, colon), port, kRedisTimeoutMs);
    if (!link->Connect(error)) return nullptr;
    return std::make_unique<Directory>(std::move(link));
}

}  // namespace qv::rooms

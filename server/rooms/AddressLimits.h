#pragma once
// What one address (IP) may hold of a process: peers at once and new connections a
// second, counted over every relay thread, plus the process's own client limit.
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "server/rooms/TokenBucket.h"

namespace qv::rooms {

class AddressLimits {
public:
    enum class Verdict { Admitted, TooFast, TooMany, Full };

    AddressLimits(int maxClients, int peersPerAddress, int connectsPerSecond)
        : maxClients_(maxClients), peers_(peersPerAddress), rate_(connectsPerSecond) {}

    Verdict Admit(uint32_t address, double now) {
        std::lock_guard lock(m_);
        if (entries_.size() > 4096) Prune(now);
        auto [it, fresh] = entries_.try_emplace(address);
        Entry& e = it->second;
        if (fresh) e.connects = TokenBucket(rate_, now);
        e.last = now;
        if (!e.connects.Take(1, now)) return Verdict::TooFast;
        if (e.peers >= peers_) return Verdict::TooMany;
        if (total_ >= maxClients_) return Verdict::Full;
        ++e.peers;
        ++total_;
        return Verdict::Admitted;
    }

    void Release(uint32_t address) {
        std::lock_guard lock(m_);
        auto it = entries_.find(address);
        if (it == entries_.end() || it->second.peers == 0) return;
        --it->second.peers;
        --total_;
    }

private:
    struct Entry {
        int peers = 0;
        TokenBucket connects;
        double last = 0;
    };
    // Addresses that hold nothing and whose allowance has refilled are forgotten.
    void Prune(double now) {
        std::erase_if(entries_,
                      [&](auto& kv) { return kv.second.peers == 0 && now - kv.second.last > 2; });
    }

    std::mutex m_;
    int maxClients_, peers_;
    double rate_;
    int total_ = 0;
    std::unordered_map<uint32_t, Entry> entries_;
};

}  // namespace qv::rooms

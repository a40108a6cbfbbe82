#pragma once
// Delayed calls by name on scaled game time. A binary heap keyed by due time
// keeps the cost of scheduling independent of how many calls are pending.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace qv {

class Component;

class Scheduler {
public:
    uint32_t Add(Component* owner, const std::string& method, double due, double repeat);
    void Cancel(uint32_t id);
    // Runs every call due at or before now, in due order.
    void Run(double now);
    bool IsPending(uint32_t id, const std::string& method) const;
    size_t pending() const { return live_; }

private:
    struct Entry {
        Ref<Component> owner;
        std::string method;
        double due = 0;
        double repeat = -1;
        uint64_t order = 0;
        bool live = false;
        int ownerPos = -1;
    };
    struct HeapItem {
        double due;
        uint64_t order;
        uint32_t id;
    };
    static bool Later(const HeapItem& a, const HeapItem& b) {
        return a.due > b.due || (a.due == b.due && a.order > b.order);
    }
    void Push(uint32_t id);
    void Free(uint32_t id);
    void Detach(uint32_t id);
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    std::vector<HeapItem> heap_;
    uint64_t nextOrder_ = 0;
    size_t live_ = 0;
};

}  // namespace qv

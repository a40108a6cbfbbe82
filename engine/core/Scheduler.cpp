/*
 * Runs component methods by name once their time comes. Add fills a reusable entry, links its id
 * into the owner's invokes_ list and pushes a heap item; Run pops the items that are due and makes
 * the calls. Cancel only marks an entry dead, and its id becomes reusable after its heap item has
 * been popped, so a queued item cannot end up pointing at someone else's call.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

uint32_t Scheduler::Add(Component* owner, const std::string& method, double due, double repeat) {
    uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[id];
    e.owner = owner;
    e.method = method;
    e.due = due;
    e.repeat = repeat;
    e.live = true;
    e.ownerPos = static_cast<int>(owner->invokes_.size());
    owner->invokes_.push_back(id);
    ++live_;
    Push(id);
    return id;
}

void Scheduler::Push(uint32_t id) {
    Entry& e = entries_[id];
    // A fresh number on each push makes calls with equal due times run in the order they were
    // pushed.
    e.order = nextOrder_++;
    heap_.push_back({e.due, e.order, id});
    std::push_heap(heap_.begin(), heap_.end(), Later);
}

void Scheduler::Detach(uint32_t id) {
    Entry& e = entries_[id];
    Component* owner = e.owner.get();
    if (owner && e.ownerPos >= 0 && e.ownerPos < static_cast<int>(owner->invokes_.size()) &&
        owner->invokes_[e.ownerPos] == id) {
        // Removes in constant time by moving the last id into the gap, so list order is not kept:
        // taking 4 out of [4, 7, 9] leaves [9, 7]. The moved entry must learn its new position.
        uint32_t last = owner->invokes_.back();
        owner->invokes_[e.ownerPos] = last;
        entries_[last].ownerPos = e.ownerPos;
        owner->invokes_.pop_back();
    }
    e.ownerPos = -1;
}

void Scheduler::Cancel(uint32_t id) {
    if (id >= entries_.size() || !entries_[id].live) return;
    Detach(id);
    entries_[id].live = false;
    --live_;
    // The slot is freed when its heap item surfaces.
}

void Scheduler::Free(uint32_t id) {
    Entry& e = entries_[id];
    e.owner.Reset();
    e.method.clear();
    free_.push_back(id);
}

// An empty method name matches any live entry.
bool Scheduler::IsPending(uint32_t id, const std::string& method) const {
    return id < entries_.size() && entries_[id].live && (method.empty() || entries_[id].method == method);
}

void Scheduler::Run(double now) {
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        HeapItem item = heap_.back();
        heap_.pop_back();
        Entry& e = entries_[item.id];
        if (!e.live || e.order != item.order) {
            if (!e.live) Free(item.id);
            continue;
        }
        Component* owner = e.owner.get();
        if (!owner) {
            e.live = false;
            --live_;
            Free(item.id);
            continue;
        }
        // Copied because the called method may add entries, which can move the table and leave e
        // dangling.
        std::string method = e.method;
        bool repeating = e.repeat >= 0;
        if (!repeating) {
            // A one-shot is retired before its call, so the method already sees it as not pending.
            // Its id is freed only afterwards, so an Add made during the call cannot take it.
            Detach(item.id);
            e.live = false;
            --live_;
        }
        if (!owner->CallMethod(method)) {
            std::fprintf(stderr, "Invoke: %s has no method \"%s\"\n", owner->TypeName(), method.c_str());
        }
        Entry& after = entries_[item.id];  // the call may have grown the table
        if (repeating) {
            // The next time counts from the previous due time, not from now, so late frames catch
            // up: due 1.0, repeat 0.5 and now 2.1 give calls for 1.0, 1.5 and 2.0 in one Run. A
            // dead entry here was cancelled during its own call, and with its heap item already
            // popped it must be freed now.
            if (after.live) {
                // A zero rate would spin forever inside one frame.
                after.due += std::max(after.repeat, 1e-3);
                Push(item.id);
            } else {
                Free(item.id);
            }
        } else {
            Free(item.id);
        }
    }
}

}  // namespace qv

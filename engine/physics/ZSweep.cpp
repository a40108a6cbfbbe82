#include "engine/physics/ZSweep.h"

#include <algorithm>

namespace qv {

namespace {
bool ByNearZ(const ZSweep::Entry& a, const ZSweep::Entry& b) {
    return a.box.min.z < b.box.min.z;
}
float SpanZ(const Box3& b) {
    return b.max.z - b.min.z;
}

}  // namespace

// Keeps `where_` up to date as entries shift when `track` is set.
void ZSweep::InsertionSort(std::vector<Entry>& v, bool track) {
    for (size_t i = 1; i < v.size(); ++i) {
        if (!(v[i].box.min.z < v[i - 1].box.min.z)) continue;
        Entry tmp = v[i];
        size_t j = i;
        while (j > 0 && v[j - 1].box.min.z > tmp.box.min.z) {
            v[j] = v[j - 1];
            if (track && v[j].slot >= 0) where_[v[j].slot].index = static_cast<int>(j);
            --j;
        }
        v[j] = tmp;
        if (track && tmp.slot >= 0) where_[tmp.slot].index = static_cast<int>(j);
    }
}

void ZSweep::Place(Entry& e, bool loose, size_t index) {
    if (static_cast<size_t>(e.slot) >= where_.size()) where_.resize(e.slot + 1);
    where_[e.slot] = {static_cast<int>(index), loose};
}

void ZSweep::Insert(int slot, const Box3& box, uint32_t layerBit, bool trigger) {
    Entry e;
    e.box = box;
    e.slot = slot;
    e.layerBit = layerBit;
    e.trigger = trigger;
    e.large = SpanZ(box) > kLargeSpan;
    loose_.push_back(e);
    Place(loose_.back(), true, loose_.size() - 1);
    ++live_;
    dirty_ = true;
}

ZSweep::Entry* ZSweep::Find(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= where_.size()) return nullptr;
    Where w = where_[slot];
    if (w.index < 0) return nullptr;
    return w.loose ? &loose_[w.index] : &sorted_[w.index];
}

void ZSweep::Remove(int slot) {
    Entry* e = Find(slot);
    if (!e) return;
    e->slot = -1;
    where_[slot] = {};
    --live_;
    dirty_ = true;
}

void ZSweep::Move(int slot, const Box3& box) {
    Entry* e = Find(slot);
    if (!e) return;
    e->box = box;
    if (where_[slot].loose) return;
    maxSpan_ = std::max(maxSpan_, SpanZ(box));
    size_t i = where_[slot].index;
    auto swapWith = [&](size_t j) {
        std::swap(sorted_[i], sorted_[j]);
        if (sorted_[i].slot >= 0) where_[sorted_[i].slot].index = static_cast<int>(i);
        if (sorted_[j].slot >= 0) where_[sorted_[j].slot].index = static_cast<int>(j);
        i = j;
    };
    while (i > 0 && sorted_[i - 1].box.min.z > sorted_[i].box.min.z) swapWith(i - 1);
    while (i + 1 < sorted_.size() && sorted_[i + 1].box.min.z < sorted_[i].box.min.z)
        swapWith(i + 1);
}

size_t ZSweep::LowerBound(float minZ) const {
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), minZ,
                               [](const Entry& e, float z) { return e.box.min.z < z; });
    return static_cast<size_t>(it - sorted_.begin());
}

size_t ZSweep::UpperBound(float minZ) const {
    auto it = std::upper_bound(sorted_.begin(), sorted_.end(), minZ,
                               [](float z, const Entry& e) { return z < e.box.min.z; });
    return static_cast<size_t>(it - sorted_.begin());
}

void ZSweep::Resort() {
    bool rebuild = dirty_;
    for (const Entry& e : loose_)
        if (!rebuild && e.slot >= 0 && SpanZ(e.box) < kLargeSpan * 0.75f) rebuild = true;

    if (!rebuild) {
        // The usual step: everything slid a little; the order is almost right.
        InsertionSort(sorted_, true);
        return;
    }

    keep_.clear();
    moved_.clear();
    std::vector<Entry> stayLoose;
    for (Entry& e : sorted_) {
        if (e.slot < 0) continue;
        if (SpanZ(e.box) > kLargeSpan) {
            e.large = true;
            stayLoose.push_back(e);
        } else if (e.jumped) {
            e.jumped = false;
            moved_.push_back(e);
        } else {
            keep_.push_back(e);
        }
    }
    for (Entry& e : loose_) {
        if (e.slot < 0) continue;
        if (SpanZ(e.box) >= kLargeSpan * 0.75f && (e.large || SpanZ(e.box) > kLargeSpan)) {
            e.large = true;
            stayLoose.push_back(e);
        } else {
            e.large = false;
            moved_.push_back(e);
        }
    }
    InsertionSort(keep_, false);
    std::sort(moved_.begin(), moved_.end(), ByNearZ);
    sorted_.resize(keep_.size() + moved_.size());
    std::merge(keep_.begin(), keep_.end(), moved_.begin(), moved_.end(), sorted_.begin(), ByNearZ);
    loose_ = std::move(stayLoose);
    maxSpan_ = 0;
    for (size_t i = 0; i < sorted_.size(); ++i) {
        maxSpan_ = std::max(maxSpan_, SpanZ(sorted_[i].box));
        Place(sorted_[i], false, i);
    }
    for (size_t i = 0; i < loose_.size(); ++i) Place(loose_[i], true, i);
    dirty_ = false;
}

}  // namespace qv

#include "engine/physics/ZSweep.h"

#include <algorithm>
#include <cmath>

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
    if (track) return SortTracked();
    for (size_t i = 1; i < v.size(); ++i) {
        if (!(v[i].box.min.z < v[i - 1].box.min.z)) continue;
        Entry tmp = v[i];
        size_t j = i;
        while (j > 0 && v[j - 1].box.min.z > tmp.box.min.z) {
            v[j] = v[j - 1];
            --j;
        }
        v[j] = tmp;
    }
}

// The sorted list's own pass. Its check reads only the packed near-Z keys, so
// a long list of still boxes costs little more than a scan of floats.
void ZSweep::SortTracked() {
    const size_t n = sorted_.size();
    float* key = keys_.data();
    for (size_t i = 1; i < n; ++i) {
        if (!(key[i] < key[i - 1])) continue;
        Entry tmp = sorted_[i];
        float k = key[i];
        size_t j = i;
        while (j > 0 && key[j - 1] > k) {
            sorted_[j] = sorted_[j - 1];
            key[j] = key[j - 1];
            if (sorted_[j].slot >= 0) where_[sorted_[j].slot].index = static_cast<int>(j);
            --j;
        }
        sorted_[j] = tmp;
        key[j] = k;
        if (tmp.slot >= 0) where_[tmp.slot].index = static_cast<int>(j);
    }
}

void ZSweep::Place(Entry& e, Where::List list, size_t index) {
    if (static_cast<size_t>(e.slot) >= where_.size()) where_.resize(e.slot + 1);
    where_[e.slot].index = static_cast<int>(index);
    where_[e.slot].list = list;
}

void ZSweep::Insert(int slot, const Box3& box, uint32_t layerBit, bool trigger) {
    Entry e;
    e.box = box;
    e.slot = slot;
    e.layerBit = layerBit;
    e.trigger = trigger;
    e.large = SpanZ(box) > kLargeSpan;
    e.movedAt = step_;
    loose_.push_back(e);
    Place(loose_.back(), Where::Loose, loose_.size() - 1);
    ++live_;
    dirty_ = true;
}

ZSweep::Entry* ZSweep::Find(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= where_.size()) return nullptr;
    Where w = where_[slot];
    if (w.index < 0) return nullptr;
    switch (w.list) {
        case Where::Loose:
            return &loose_[w.index];
        case Where::Idle:
            return &idle_[w.index];
        default:
            return &sorted_[w.index];
    }
}

void ZSweep::Remove(int slot) {
    Entry* e = Find(slot);
    if (!e) return;
    e->slot = -1;
    if (where_[slot].list == Where::Idle)
        ++idleHoles_;
    else
        dirty_ = true;
    where_[slot] = {};
    --live_;
}

// An idle box that moved: it leaves a hole in the idle list and waits in the
// loose list for the next Resort to merge it into the active one.
void ZSweep::Wake(int slot, const Box3& box) {
    Where& w = where_[slot];
    Entry e = idle_[w.index];
    idle_[w.index].slot = -1;
    ++idleHoles_;
    e.box = box;
    e.jumped = false;
    e.large = SpanZ(box) > kLargeSpan;
    e.movedAt = step_;
    loose_.push_back(e);
    w.index = static_cast<int>(loose_.size() - 1);
    w.list = Where::Loose;
    dirty_ = true;
}

void ZSweep::Move(int slot, const Box3& box) {
    Entry* e = Find(slot);
    if (!e) return;
    Where& w = where_[slot];
    if (Same(e->box, box)) return;
    if (w.list == Where::Idle) return Wake(slot, box);
    e->movedAt = step_;
    e->box = box;
    if (w.list == Where::Loose) return;
    keys_[w.index] = box.min.z;
    maxSpan_ = std::max(maxSpan_, SpanZ(box));
    Bubble(slot);
}

// Swaps a sorted entry with its neighbours until they are in order around it.
bool ZSweep::Bubble(int slot) {
    size_t i = where_[slot].index;
    const size_t from = i;
    auto swapWith = [&](size_t j) {
        std::swap(sorted_[i], sorted_[j]);
        std::swap(keys_[i], keys_[j]);
        if (sorted_[i].slot >= 0) where_[sorted_[i].slot].index = static_cast<int>(i);
        if (sorted_[j].slot >= 0) where_[sorted_[j].slot].index = static_cast<int>(j);
        i = j;
    };
    while (i > 0 && sorted_[i - 1].box.min.z > sorted_[i].box.min.z) swapWith(i - 1);
    while (i + 1 < sorted_.size() && sorted_[i + 1].box.min.z < sorted_[i].box.min.z)
        swapWith(i + 1);
    return i != from;
}

size_t ZSweep::LowerBound(const std::vector<Entry>& v, float minZ) {
    auto it = std::lower_bound(v.begin(), v.end(), minZ,
                               [](const Entry& e, float z) { return e.box.min.z < z; });
    return static_cast<size_t>(it - v.begin());
}

size_t ZSweep::UpperBound(const std::vector<Entry>& v, float minZ) {
    auto it = std::upper_bound(v.begin(), v.end(), minZ,
                               [](float z, const Entry& e) { return z < e.box.min.z; });
    return static_cast<size_t>(it - v.begin());
}

// Active boxes that stood still long enough leave for the idle list. None of
// them moved since the last sort, so the scan mostly takes them out in order.
void ZSweep::Retire() {
    for (Entry& e : sorted_) {
        if (e.slot < 0 || e.jumped || step_ - e.movedAt < kIdleSteps) continue;
        retired_.push_back(e);
        e.slot = -1;
        dirty_ = true;
    }
}

// The idle list with its holes closed and the newly retired boxes merged in.
void ZSweep::MergeIdle() {
    if (!std::is_sorted(retired_.begin(), retired_.end(), ByNearZ))
        std::stable_sort(retired_.begin(), retired_.end(), ByNearZ);
    merged_.clear();
    merged_.reserve(idle_.size() - idleHoles_ + retired_.size());
    size_t r = 0;
    for (const Entry& e : idle_) {
        if (e.slot < 0) continue;
        while (r < retired_.size() && ByNearZ(retired_[r], e)) merged_.push_back(retired_[r++]);
        merged_.push_back(e);
    }
    merged_.insert(merged_.end(), retired_.begin() + static_cast<std::ptrdiff_t>(r),
                   retired_.end());
    idle_.swap(merged_);
    retired_.clear();
    idleHoles_ = 0;
    idleSpan_ = 0;
    for (size_t i = 0; i < idle_.size(); ++i) {
        idleSpan_ = std::max(idleSpan_, SpanZ(idle_[i].box));
        Place(idle_[i], Where::Idle, i);
    }
    IndexIdle();
}

// About four entries a cell. Holes keep their boxes, so the index stays right
// until the next merge.
void ZSweep::IndexIdle() {
    idleIndex_.clear();
    const size_t n = idle_.size();
    if (n < 16) return;
    float base = idle_.front().box.min.z, range = idle_.back().box.min.z - base;
    size_t cells = n / 4;
    float inv = static_cast<float>(cells) / range;
    if (!(range > 0) || !std::isfinite(inv) || !std::isfinite(base)) return;
    idleBase_ = base;
    idleInvCell_ = inv;
    idleIndex_.resize(cells + 1);
    size_t i = 0;
    for (size_t k = 0; k <= cells; ++k) {
        float edge = base + static_cast<float>(k) / inv;
        while (i < n && idle_[i].box.min.z < edge) ++i;
        idleIndex_[k] = static_cast<uint32_t>(i);
    }
}

size_t ZSweep::IdleBound(float minZ, bool upper) const {
    auto first = idle_.begin(), last = idle_.end();
    const float f = (minZ - idleBase_) * idleInvCell_;
    if (!idleIndex_.empty() && std::isfinite(f)) {
        // One cell either side of the one minZ falls in covers the rounding.
        const size_t cells = idleIndex_.size() - 1;
        size_t k = f > 0 ? std::min(static_cast<size_t>(std::min(f, float(cells))), cells - 1) : 0;
        if (k >= 1) first += idleIndex_[k - 1];
        if (k + 2 <= cells) last = idle_.begin() + idleIndex_[k + 2];
    }
    // Entries before the bound are those that sort below minZ.
    auto below = [&](const Entry& e) { return upper ? !(minZ < e.box.min.z) : e.box.min.z < minZ; };
    auto it = std::partition_point(first, last, below);
    // Should rounding have put the window off the place, search the whole list.
    if ((it != idle_.begin() && !below(*(it - 1))) || (it != idle_.end() && below(*it)))
        it = std::partition_point(idle_.begin(), idle_.end(), below);
    return static_cast<size_t>(it - idle_.begin());
}

void ZSweep::Resort(bool newStep) {
    if (newStep) {
        ++step_;
        if (step_ % kRetireEvery == 0) Retire();
    }
    bool rebuild = dirty_;
    for (const Entry& e : loose_)
        if (!rebuild && e.slot >= 0 && SpanZ(e.box) < kLargeSpan * 0.75f) rebuild = true;

    if (rebuild)
        Rebuild();
    else  // the usual step: what moved slid a little; the order is almost right
        InsertionSort(sorted_, true);
    // Holes cost every walk a step; close them once they are a quarter of the list.
    if (!retired_.empty() || idleHoles_ * 4 > idle_.size()) MergeIdle();
}

void ZSweep::Rebuild() {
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
    keys_.resize(sorted_.size());
    for (size_t i = 0; i < sorted_.size(); ++i) {
        keys_[i] = sorted_[i].box.min.z;
        maxSpan_ = std::max(maxSpan_, SpanZ(sorted_[i].box));
        Place(sorted_[i], Where::Sorted, i);
    }
    for (size_t i = 0; i < loose_.size(); ++i) Place(loose_[i], Where::Loose, i);
    dirty_ = false;
}

}  // namespace qv

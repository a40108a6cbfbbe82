#pragma once
// The broadphase: collider boxes kept sorted by their near Z. The track is
// long and straight and moves as one, so the order barely changes from step
// to step and an insertion sort keeps it in near-linear time. Boxes that jump
// (a recycled segment), new boxes and very long boxes (ground strips) are
// kept aside and merged back, so none of them cost a full re-sort.
//
// Boxes that have not moved for kIdleSteps steps leave the active list for a
// sorted list of their own that no step sorts, so still scenery costs the
// moving boxes nothing as they slide past it. Walks visit both lists merged
// by near Z, in the order one list would give; a box that moves again goes
// back to the active list at the next Resort.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/BoxMath.h"

namespace qv {

class ZSweep {
public:
    struct Entry {
        Box3 box;
        int slot = -1;  // collider slot in the physics world; -1 once removed
        uint32_t layerBit = 1;
        uint32_t movedAt = 0;  // the step that last re-read or moved it
        bool trigger = false;
        bool large = false;
        bool jumped = false;  // moved further than kJump since the last sort
    };

    void Insert(int slot, const Box3& box, uint32_t layerBit, bool trigger);
    void Remove(int slot);
    // Moves one box and keeps the order (used for bodies after the solver).
    void Move(int slot, const Box3& box);
    Entry* Find(int slot);

    // New boxes for any number of entries, then one Resort before the next query.
    void Refresh(int slot, const Box3& box, uint32_t layerBit, bool trigger) {
        const Where w = where_[slot];
        if (w.list == Where::Idle) [[unlikely]] {
            Entry& e = idle_[w.index];
            e.layerBit = layerBit;
            e.trigger = trigger;
            if (!Same(e.box, box)) Wake(slot, box);
            return;
        }
        Entry& e = w.list == Where::Loose ? loose_[w.index] : sorted_[w.index];
        if (w.list == Where::Sorted) {
            float span = box.max.z - box.min.z;
            if (std::fabs(box.min.z - e.box.min.z) > kJump) e.jumped = dirty_ = true;
            if (span > kLargeSpan) dirty_ = true;
            maxSpan_ = std::max(maxSpan_, span);
            keys_[w.index] = box.min.z;
        }
        e.box = box;
        e.layerBit = layerBit;
        e.trigger = trigger;
        e.movedAt = step_;  // a re-read counts as a move: the world re-reads what it saw move
    }
    // Puts the order right; a new step also sends boxes that stayed still to the idle list.
    void Resort(bool newStep = false);

    // Every live entry whose Z range meets [zMin, zMax], the sorted ones by near Z.
    template <class F>
    void Query(float zMin, float zMax, F&& visit) const {
        Ascend(
            zMin, [zMax] { return zMax; },
            [&](const Entry& e) {
                if (e.box.max.z >= zMin) visit(e);
            });
        for (const Entry& e : loose_)
            if (e.slot >= 0 && e.box.min.z <= zMax && e.box.max.z >= zMin) visit(e);
    }

    // The sorted entries (active and idle) that may reach up from z0, by near
    // Z, until it passes end(); end() is asked again before each entry and may
    // only shrink. The two lists are walked in runs, as one list would be.
    // Loose entries are not visited.
    template <class End, class F>
    void Ascend(float z0, End&& end, F&& visit) const {
        size_t i = LowerBound(sorted_, z0 - maxSpan_), ni = sorted_.size();
        size_t j = IdleBound(z0 - idleSpan_, false), nj = idle_.size();
        while (i < ni || j < nj) {
            const float nextIdle = j < nj ? idle_[j].box.min.z : INFINITY;
            float stop = std::min(end(), nextIdle);  // one test an entry in the long runs
            for (; i < ni; ++i) {
                const Entry& e = sorted_[i];
                if (e.box.min.z > stop) {
                    if (e.box.min.z > end()) ni = i;
                    break;
                }
                if (e.slot >= 0) {
                    visit(e);
                    stop = std::min(end(), nextIdle);
                }
            }
            const float nextActive = i < ni ? sorted_[i].box.min.z : INFINITY;
            for (; j < nj; ++j) {
                const Entry& e = idle_[j];
                if (e.box.min.z > end()) {
                    nj = j;
                    break;
                }
                if (!(e.box.min.z < nextActive)) break;
                if (e.slot >= 0) visit(e);
            }
        }
    }
    // The same downwards: entries with near Z at or below z0, furthest first,
    // until none may reach down to end() (which may only grow).
    template <class End, class F>
    void Descend(float z0, End&& end, F&& visit) const {
        size_t i = UpperBound(sorted_, z0), li = 0;
        size_t j = IdleBound(z0, true), lj = 0;
        while (i > li || j > lj) {
            const float nextIdle = j > lj ? idle_[j - 1].box.min.z : -INFINITY;
            float stop = std::max(end() - maxSpan_, nextIdle);
            for (; i > li; --i) {
                const Entry& e = sorted_[i - 1];
                if (e.box.min.z < stop) {
                    if (e.box.min.z < end() - maxSpan_) li = i;
                    break;
                }
                if (e.slot >= 0) {
                    visit(e);
                    stop = std::max(end() - maxSpan_, nextIdle);
                }
            }
            const float nextActive = i > li ? sorted_[i - 1].box.min.z : -INFINITY;
            for (; j > lj; --j) {
                const Entry& e = idle_[j - 1];
                if (e.box.min.z < end() - idleSpan_) {
                    lj = j;
                    break;
                }
                if (!(e.box.min.z > nextActive)) break;
                if (e.slot >= 0) visit(e);
            }
        }
    }

    const std::vector<Entry>& sorted() const { return sorted_; }
    const std::vector<Entry>& idle() const { return idle_; }
    const std::vector<Entry>& loose() const { return loose_; }
    bool IsIdle(int slot) const {
        return slot >= 0 && static_cast<size_t>(slot) < where_.size() &&
               where_[slot].list == Where::Idle;
    }
    size_t size() const { return live_; }
    size_t idleCount() const { return idle_.size() - idleHoles_; }

    static constexpr float kLargeSpan = 32;      // longer boxes stay in the loose list
    static constexpr float kJump = 8;            // a box that moved further is re-inserted
    static constexpr uint32_t kIdleSteps = 16;   // still for this many steps: idle
    static constexpr uint32_t kRetireEvery = 8;  // steps between looks for still boxes

private:
    struct Where {
        enum List : uint8_t { Sorted, Loose, Idle };
        int index = -1;
        List list = Sorted;
    };
    static bool Same(const Box3& a, const Box3& b) { return a.min == b.min && a.max == b.max; }
    // First entry with box.min.z >= minZ, and first with box.min.z > minZ.
    static size_t LowerBound(const std::vector<Entry>& v, float minZ);
    static size_t UpperBound(const std::vector<Entry>& v, float minZ);
    // The same on the idle list, narrowed first by its coarse index.
    size_t IdleBound(float minZ, bool upper) const;
    void IndexIdle();
    void Place(Entry& e, Where::List list, size_t index);
    void Wake(int slot, const Box3& box);
    void Retire();
    void MergeIdle();
    void Rebuild();
    void InsertionSort(std::vector<Entry>& v, bool track);
    bool Bubble(int slot);
    void SortTracked();
    std::vector<Entry> sorted_;
    std::vector<Entry> loose_;  // new, jumped back in at the next Resort; large, for good
    std::vector<Entry> idle_;   // still boxes by near Z; woken ones leave a hole
    std::vector<Where> where_;  // by slot
    std::vector<Entry> keep_, moved_, retired_, merged_;
    std::vector<float> keys_;  // sorted_[i].box.min.z, packed for the sort's scan
    float maxSpan_ = 0;
    float idleSpan_ = 0;
    // idleIndex_[k]: the first idle entry with near Z >= idleBase_ + k / idleInvCell_.
    // The idle list only changes at a merge, so a lookup can skip the binary search.
    std::vector<uint32_t> idleIndex_;
    float idleBase_ = 0, idleInvCell_ = 0;
    size_t live_ = 0;
    size_t idleHoles_ = 0;
    uint32_t step_ = 0;
    bool dirty_ = false;  // removed entries or loose entries waiting to be merged
};

}  // namespace qv

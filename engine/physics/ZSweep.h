#pragma once
// The broadphase: collider boxes kept sorted by their near Z. The track is
// long and straight and moves as one, so the order barely changes from step
// to step and an insertion sort keeps it in near-linear time. Boxes that jump
// (a recycled segment), new boxes and very long boxes (ground strips) are
// kept aside and merged back, so none of them cost a full re-sort.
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
        Where w = where_[slot];
        Entry& e = w.loose ? loose_[w.index] : sorted_[w.index];
        if (!w.loose) {
            float span = box.max.z - box.min.z;
            if (std::fabs(box.min.z - e.box.min.z) > kJump) e.jumped = dirty_ = true;
            if (span > kLargeSpan) dirty_ = true;
            maxSpan_ = std::max(maxSpan_, span);
            keys_[w.index] = box.min.z;
        }
        e.box = box;
        e.layerBit = layerBit;
        e.trigger = trigger;
    }
    void Resort();

    // Every live entry whose Z range meets [zMin, zMax].
    template <class F>
    void Query(float zMin, float zMax, F&& visit) const {
        for (size_t i = LowerBound(zMin - maxSpan_); i < sorted_.size(); ++i) {
            const Entry& e = sorted_[i];
            if (e.box.min.z > zMax) break;
            if (e.slot >= 0 && e.box.max.z >= zMin) visit(e);
        }
        for (const Entry& e : loose_)
            if (e.slot >= 0 && e.box.min.z <= zMax && e.box.max.z >= zMin) visit(e);
    }

    const std::vector<Entry>& sorted() const { return sorted_; }
    const std::vector<Entry>& loose() const { return loose_; }
    size_t LowerBound(float minZ) const;  // first sorted entry with box.min.z >= minZ
    size_t UpperBound(float minZ) const;  // first sorted entry with box.min.z > minZ
    float maxSpan() const { return maxSpan_; }
    size_t size() const { return live_; }

    static constexpr float kLargeSpan = 32;  // longer boxes stay in the loose list
    static constexpr float kJump = 8;        // a box that moved further is re-inserted

private:
    struct Where {
        int index = -1;
        bool loose = false;
    };
    void Place(Entry& e, bool loose, size_t index);
    void InsertionSort(std::vector<Entry>& v, bool track);
    bool Bubble(int slot);
    void SortTracked();
    std::vector<Entry> sorted_;
    std::vector<Entry> loose_;  // new, jumped back in at the next Resort; large, for good
    std::vector<Where> where_;  // by slot
    std::vector<Entry> keep_, moved_;
    std::vector<float> keys_;  // sorted_[i].box.min.z, packed for the sort's scan
    float maxSpan_ = 0;
    size_t live_ = 0;
    bool dirty_ = false;  // removed entries or loose entries waiting to be merged
};

}  // namespace qv

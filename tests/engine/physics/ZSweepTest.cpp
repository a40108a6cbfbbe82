// The broadphase against a brute-force scan while boxes slide, stop, wake,
// jump, join and leave: the walks over the active and idle lists together
// must find what one list would, in near-Z order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/ZSweep.h"

namespace qv::test {
namespace {

struct Model {
    std::vector<Box3> boxes;
    std::vector<bool> live;
};

Box3 MakeBox(float z, float span) {
    return {{-1, 0, z}, {1, 1, z + span}};
}

// Slots of the sorted entries `walk` visits, checking the near-Z order as it goes.
template <class Walk>
std::vector<int> Visited(Walk&& walk, bool ascending) {
    std::vector<int> slots;
    float last = ascending ? -INFINITY : INFINITY;
    walk([&](const ZSweep::Entry& e) {
        EXPECT_TRUE(ascending ? e.box.min.z >= last : e.box.min.z <= last) << "slot " << e.slot;
        last = e.box.min.z;
        slots.push_back(e.slot);
    });
    return slots;
}

std::set<int> LooseSlots(const ZSweep& sweep) {
    std::set<int> s;
    for (const ZSweep::Entry& e : sweep.loose())
        if (e.slot >= 0) s.insert(e.slot);
    return s;
}

TEST(ZSweep, WalksOverActiveAndIdleBoxesMatchABruteForceScan) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> along(-50, 250), spanOf(0.5f, 6);
    ZSweep sweep;
    Model m;
    auto add = [&](float z, float span) {
        int slot = static_cast<int>(m.boxes.size());
        m.boxes.push_back(MakeBox(z, span));
        m.live.push_back(true);
        sweep.Insert(slot, m.boxes[slot], 1, false);
    };
    for (int i = 0; i < 400; ++i) add(along(rng), i % 50 == 0 ? 20.0f : spanOf(rng));
    sweep.Resort(true);

    size_t mostIdle = 0;
    for (int step = 0; step < 120; ++step) {
        // A third slides every step; in the second half, some still ones start
        // again for a few steps and stop, a few jump far and a few are replaced.
        for (size_t s = 0; s < m.boxes.size(); ++s) {
            if (!m.live[s]) continue;
            bool slides = s % 3 == 0 || (step >= 60 && s % 7 == 1 && step % 20 < 3);
            if (slides) m.boxes[s].Translate({0, 0, -0.37f});
            if (step % 25 == 24 && s % 41 == 5) m.boxes[s].Translate({0, 0, 120});
            if (slides || (step % 25 == 24 && s % 41 == 5))
                sweep.Refresh(static_cast<int>(s), m.boxes[s], 1, false);
        }
        if (step % 30 == 29) {
            for (size_t s = step % 13; s < m.boxes.size(); s += 37) {
                if (!m.live[s]) continue;
                m.live[s] = false;
                sweep.Remove(static_cast<int>(s));
            }
            for (int k = 0; k < 5; ++k) add(along(rng), spanOf(rng));
        }
        sweep.Resort(true);
        mostIdle = std::max(mostIdle, sweep.idleCount());

        const std::set<int> loose = LooseSlots(sweep);
        for (int q = 0; q < 6; ++q) {
            float lo = along(rng), hi = lo + (q % 3) * 7.0f;
            std::set<int> expect, expectDown;
            for (size_t s = 0; s < m.boxes.size(); ++s) {
                if (!m.live[s]) continue;
                const Box3& b = m.boxes[s];
                if (b.min.z <= hi && b.max.z >= lo) expect.insert(static_cast<int>(s));
                // Downwards from hi to lo: near Z at or below hi, reaching down to lo.
                if (!loose.count(static_cast<int>(s)) && b.min.z <= hi && b.max.z >= lo)
                    expectDown.insert(static_cast<int>(s));
            }
            std::vector<int> found;
            sweep.Query(lo, hi, [&](const ZSweep::Entry& e) { found.push_back(e.slot); });
            EXPECT_EQ(std::set<int>(found.begin(), found.end()), expect) << "step " << step;
            EXPECT_EQ(found.size(), expect.size()) << "a box visited twice, step " << step;

            std::vector<int> up = Visited(
                [&](auto&& visit) {
                    sweep.Ascend(
                        lo, [hi] { return hi; },
                        [&](const ZSweep::Entry& e) {
                            if (e.box.max.z >= lo) visit(e);
                        });
                },
                true);
            std::vector<int> down = Visited(
                [&](auto&& visit) {
                    sweep.Descend(
                        hi, [lo] { return lo; },
                        [&](const ZSweep::Entry& e) {
                            if (e.box.max.z >= lo) visit(e);
                        });
                },
                false);
            EXPECT_EQ(std::set<int>(up.begin(), up.end()), expectDown) << "step " << step;
            EXPECT_EQ(std::set<int>(down.begin(), down.end()), expectDown) << "step " << step;
        }
    }
    // The still two thirds went idle, and most of those that woke went back.
    EXPECT_GT(mostIdle, m.boxes.size() / 2);
    EXPECT_GT(sweep.idleCount(), m.boxes.size() / 2);
    EXPECT_EQ(sweep.size(), static_cast<size_t>(std::count(m.live.begin(), m.live.end(), true)));
}

}  // namespace
}  // namespace qv::test

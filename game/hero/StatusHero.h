#pragma once

namespace qv {

// The hero's coarse state; the chaser mirrors it. Only run, jump and the falls
// are ever set.
enum class StatusHero {
    idle = 0,
    run = 1,
    jump = 2,
    down = 3,
    left = 4,
    right = 5,
    fall = 6,
    fallA = 7,
    fallB = 8,
    fallC = 9,
};

}  // namespace qv

#pragma once
// The two music loops: the run's theme and the bonus road's tune. Both are
// interleaved stereo and loop without a seam.
#include <vector>

namespace qv::sound {

constexpr double kThemeBpm = 126;
constexpr int kThemeBars = 16;
constexpr double kBonusBpm = 150;
constexpr int kBonusBars = 8;

std::vector<float> RunTheme();
std::vector<float> BonusRoadTheme();

}  // namespace qv::sound

// The free rewards paid by a watched rewarded video.
#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

// A whole number from the range's rounded lower bound up to, not including, its rounded upper.
int DrawBonus(Vector2 range) {
    const int lo = static_cast<int>(std::nearbyint(range.x));
    const int hi = static_cast<int>(std::nearbyint(range.y));
    return Random::Range(lo, hi);
}

}  // namespace

void Modules::RewardKeysSkis() {
    if (itemBonusViewAds == "Skis") {
        totalSkis = std::min(totalSkis + DrawBonus(numberSkisBonus), maxHoverboard);
        SaveSkis();
    } else if (itemBonusViewAds == "Key") {
        totalKey += DrawBonus(numberKeyBonus);
        SaveKey();
    }
}

}  // namespace qv

/*
 * Shows the price and progress of one upgrade, chosen by codeItem. Level and SaveLevel turn that
 * code into the matching field and save call in Modules, so both switches must keep the same
 * numbering.
 */
#include "game/ui/UpgradesController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/state/Modules.h"

namespace qv {

// Returns a pointer into Modules, so a caller can change the level in place. An unknown code gives
// null, which callers must test.
int* UpgradesController::Level(int codeItem) {
    switch (codeItem) {
        case 0:
            return &Modules::levelUpgradeRocket;
        case 1:
            return &Modules::levelUpgradePower;
        case 2:
            return &Modules::levelUpgradeMagnet;
        case 3:
            return &Modules::levelUpgradeXPoint;
        case 4:
            return &Modules::levelUpgradeCable;
        case 5:
            return &Modules::levelUpgradeSkis;
        default:
            return nullptr;
    }
}

void UpgradesController::SaveLevel(int codeItem) {
    switch (codeItem) {
        case 0:
            Modules::SaveLevelRocket();
            break;
        case 1:
            Modules::SaveLevelPower();
            break;
        case 2:
            Modules::SaveLevelMagnet();
            break;
        case 3:
            Modules::SaveLevelXPoint();
            break;
        case 4:
            Modules::SaveLevelCable();
            break;
        case 5:
            Modules::SaveLevelSkis();
            break;
        default:
            break;
    }
}

// The price doubles with each level until it meets maxCost: level 0 costs 500, level 1 costs 1000
// and level 2 costs 2000.
int UpgradesController::Price(int level, float maxCost) {
    // In doubles: a level far past the cap must not overflow on its way to it.
    const double price = std::min(std::pow(2.0, level + 1) * 250.0, static_cast<double>(maxCost));
    return static_cast<int>(price);
}

void UpgradesController::Awake() {
    LoadDataNow();
    if (Text* note = textNote.get()) note->gameObject()->SetActive(false);
}

void UpgradesController::LoadDataNow() {
    const int* level = Level(codeItem);
    // An unknown code is shown as level 0.
    const int owned = level ? *level : 0;
    if (Text* cost = textCost.get()) cost->text = std::to_string(Price(owned, maxCost));
    // The test on maxLevelItem avoids a division by zero. Level 3 of 10 fills 0.3 of the bar.
    if (UIImage* bar = progressBox.get())
        bar->fillAmount = Modules::maxLevelItem > 0 ? static_cast<float>(owned) /
                                                          static_cast<float>(Modules::maxLevelItem)
                                                    : 0.0f;
}

}  // namespace qv

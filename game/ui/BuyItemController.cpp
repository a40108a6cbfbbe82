/*
 * Maps an item code to its counter, its purchase cap and its save call, and builds the owned-count
 * label from the same counter. The switches share one set of codes, so a new item that is counted,
 * capped and saved needs a case in each.
 */
#include "game/ui/BuyItemController.h"

#include <climits>
#include <string>

#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/state/Modules.h"

namespace qv {

// The pointer leads into shared state, so a write through it changes the live total at once but is
// not stored until a save call runs.
int* BuyItemController::Count(int codeItem) {
    switch (codeItem) {
        case 0:
            return &Modules::totalCoin;
        case 1:
            return &Modules::totalKey;
        case 2:
            return &Modules::totalSkis;
        case 4:
            return &Modules::totalHeadStart;
        case 5:
            return &Modules::totalScoreBooster;
        default:
            return nullptr;
    }
}

int BuyItemController::Limit(int codeItem) {
    switch (codeItem) {
        case 2:
            return Modules::maxHoverboard;
        case 4:
            return Modules::maxHeadstart;
        case 5:
            return Modules::maxScorebooster;
        default:
            return INT_MAX;
    }
}

void BuyItemController::SaveCount(int codeItem) {
    switch (codeItem) {
        case 2:
            Modules::SaveSkis();
            break;
        case 4:
            Modules::SaveHeadStart();
            break;
        case 5:
            Modules::SaveScoreBooster();
            break;
        // Codes 0 and 1 have counters but end up here, so coins or keys changed through Count must
        // be saved another way.
        default:
            break;
    }
}

std::string BuyItemController::TotalText(int codeItem) {
    const int lang = Modules::indexLanguage;
    if (const int* count = Count(codeItem))
        return AllLanguages::shopTotal[lang] + " " + std::to_string(*count);
    return AllLanguages::shopUseRight[lang];
}

void BuyItemController::LoadDataNow() {
    LabelFonts::SetFontB(textTotal.get(), TotalText(codeItem));
}

}  // namespace qv

/*
 * Runs the timed offer to continue a run for keys. StartShowMessage resets the counters and raises
 * mesShow, then FixedUpdate advances tunTime until it reaches totalTime. A purchase, a press
 * outside the panel or expiry ends the offer, and each of them clears mesShow so that a later step
 * or press cannot end it a second time.
 */
#include "game/ui/MessageSaveMe.h"

#include <algorithm>
#include <string>

#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/state/Modules.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBuyKeys.h"

namespace qv {

// Capped so the shift cannot overflow; no one owns 2^30 keys.
int MessageSaveMe::CostReborn() {
    // With timeSaveMe at 3 the cost is 1 << 3 = 8 keys; a negative count is clamped to 0 and costs
    // 1.
    return 1 << std::clamp(Modules::timeSaveMe, 0, 30);
}

void MessageSaveMe::EndRun() {
    // ShowBonusFirst sets bonusFirst to 1, so later runs that end here go to HandleGameOver.
    if (Modules::bonusFirst < 1)
        Modules::ShowBonusFirst();
    else
        Modules::HandleGameOver();
}

void MessageSaveMe::StartShowMessage() {
    Modules::SetStatusButShareVideo(butShareVideo.get());
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textSaveMe.get(), AllLanguages::playSaveMe[lang]);
    LabelFonts::SetFontA(textButUpVideo.get(), AllLanguages::menuUpVideo[lang]);
    LabelFonts::SetFontA(totalTextKey.get(), std::to_string(Modules::totalKey));
    LabelFonts::SetFontA(textKey.get(), std::to_string(CostReborn()));
    if (UIImage* timer = iconCooldown.get()) timer->fillAmount = 1;
    totalTime = Modules::SecondsToTimePerFrame(timeCooldown);
    tunTime = 0;
    mesShow = true;
}

void MessageSaveMe::FixedUpdate() {
    if (!mesShow) return;
    // Tested before counting, so a totalTime of 0 ends the offer on the first step.
    if (tunTime >= totalTime) {
        mesShow = false;
        EndRun();
        dialog::Hide(gameObject());
        return;
    }
    tunTime += 1;
    // The ring empties as steps pass: with totalTime 150, step 75 leaves 1 - 75/150 = 0.5.
    if (UIImage* timer = iconCooldown.get())
        timer->fillAmount =
            std::clamp(1.0f - static_cast<float>(tunTime) / std::max(totalTime, 1), 0.0f, 1.0f);
}

void MessageSaveMe::ButtonSaveMeClick() {
    // Only while the offer runs: a second press during the closing animation
    // must not buy another continue.
    if (!mesShow || tunTime >= totalTime) return;
    page::ButtonSound();
    if (!Modules::HandleReborn()) {
        if (GameObject* box = Modules::mesNotEnoughKey.get()) {
            dialog::Open(box);
            if (MessageBuyKeys* buy = box->GetComponent<MessageBuyKeys>()) buy->StartShowMessage();
        }
    }
    page::CloseDialog(gameObject());
    tunTime = 0;
    mesShow = false;
}

void MessageSaveMe::PanelOutsideClick() {
    if (!mesShow) return;
    mesShow = false;
    EndRun();
    dialog::Hide(gameObject());
}

}  // namespace qv

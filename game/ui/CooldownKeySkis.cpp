/*
 * Runs a dialog that offers a rewarded video once per cooldown. ShowMessageBox starts a one-second
 * repeat of UpdateTime, which compares the stored moment with the clock and sets allowClick. A
 * press on the video button is accepted only while allowClick is set, and the video's answer comes
 * back through CallReward. Closing or disabling the dialog stops the repeat.
 */
#include "game/ui/CooldownKeySkis.h"

#include "engine/platform/Clock.h"
#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/services/ADSController.h"
#include "game/ui/MessageBox.h"

namespace qv {

void CooldownKeySkis::ShowMessageBox() {
    const Kind k = kind();
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textTitle.get(), (*k.title)[lang]);
    LabelFonts::SetFontB(textInfo.get(), (*k.info)[lang]);
    const bool ready = runProgress && runProgress->fillAmount >= 1;
    LabelFonts::SetFontA(textStatus.get(), ready ? AllLanguages::menuClickView[lang]
                                                 : AllLanguages::menuPleaseWait[lang]);
    CancelInvoke("UpdateTime");
    // The repeat starts before the direct call because UpdateTime may close the dialog and cancel
    // it; the other way round, the repeat would outlive the close.
    InvokeRepeating("UpdateTime", 1, 1);
    UpdateTime();
}

double CooldownKeySkis::ElapsedSeconds() const {
    return SecondsBetween(Modules::LoadOldDateTime(kind().prefix), Clock::Now());
}

void CooldownKeySkis::UpdateTime() {
    const Kind k = kind();
    const double elapsed = ElapsedSeconds();
    if (elapsed < 0) {
        // The device clock went back past the last claim: no free rewards for that.
        *k.total = 0;
        k.saveTotal();
        if (Text* menu = textNumMenu.get()) menu->text = "0";
        // Storing the present moment makes the next elapsed time count from zero, so the total is
        // not emptied again on the next opening.
        Modules::SaveNewDateTime(k.prefix);
        ButtonCloseClick();
        return;
    }
    // With a cooldown of 15, 6 seconds give 0.4 and 15 give 1, which unlocks the button. A
    // cooldown of zero or less counts as finished.
    const double ratio = secondsCooldown > 0 ? elapsed / secondsCooldown : 1.0;
    allowClick = ratio >= 1;
    const int lang = Modules::indexLanguage;
    if (Text* status = textStatus.get())
        status->text =
            allowClick ? AllLanguages::menuClickView[lang] : AllLanguages::menuPleaseWait[lang];
    if (UIImage* progress = runProgress.get()) progress->fillAmount = static_cast<float>(ratio);
}

void CooldownKeySkis::ButtonViewAdsClick() {
    page::ButtonSound();
    if (!allowClick) return;
    const Kind k = kind();
    // The cooldown restarts from the press, watched to the end or not.
    Modules::SaveNewDateTime(k.prefix);
    allowClick = false;
    Modules::itemBonusViewAds = k.reward;
    ADSController* ads = ADSController::Instance();
    if (!ads) return;
    // The video may end after the dialog is gone, so the callback holds a Ref and checks it.
    const Ref<CooldownKeySkis> self(this);
    ads->RequestRewardBasedVideo(true, [self](bool rewarded) {
        if (CooldownKeySkis* dialog = self.get()) dialog->CallReward(rewarded);
    });
}

void CooldownKeySkis::ButtonCloseClick() {
    page::ButtonSound();
    CancelInvoke("UpdateTime");
    page::CloseDialog(messageBox.get());
}

void CooldownKeySkis::CallReward(bool rewarded) {
    if (rewarded) Modules::RewardKeysSkis();
}

void CooldownKeySkis::OnDisable() {
    CancelInvoke("UpdateTime");
}

}  // namespace qv

/*
 * Fills the invitation box in the current language, sends the app request and turns its answer
 * into coins. The answer arrives in a callback that calls the static RewardInviteFB, so paying
 * does not depend on the box, which closes right after the request is made.
 */
#include "game/online/MessageInviteFB.h"

#include <algorithm>

#include "engine/platform/SocialNetwork.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageSteps.h"
#include "game/state/Modules.h"

namespace qv {

void MessageInviteFB::StartShowMessage() {
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textTitle.get(), AllLanguages::menuInvite[lang]);
    LabelFonts::SetFontB(textNote.get(), AllLanguages::menuNoteInvite[lang]);
    LabelFonts::SetFontA(textButton.get(), AllLanguages::menuButtonInvite[lang]);
}

void MessageInviteFB::ButtonCloseClick() {
    page::CloseDialog(gameObject());
    page::ButtonSound();
}

void MessageInviteFB::ButtonInviteClick() {
    SendAppRequest(true);
    ButtonCloseClick();
}

void MessageInviteFB::SendAppRequest(bool reward) {
    SocialNetwork* sdk = SocialNetwork::Current();
    if (!sdk) return;
    const int lang = Modules::indexLanguage;
    sdk->AppRequest(AllLanguages::menuMessageInvite[lang], kMaxRecipients, "",
                    AllLanguages::menuTitleInvite[lang], [reward](const SocialAppRequestResult& r) {
                        // Captures only the flag and no component pointer, since the box may be
                        // gone when the answer comes.
                        if (reward) RewardInviteFB(r.rawResult);
                    });
}

void MessageInviteFB::RewardInviteFB(const std::string& result) {
    // Parsing is told not to throw; unreadable text gives a value that is not an object and ends
    // here without a reward.
    const SocialJson json = SocialJson::parse(result, nullptr, false);
    if (!json.is_object() || !json.contains("to") || !json["to"].is_string()) return;
    const std::string to = json["to"].get<std::string>();
    if (to.empty()) return;
    // Recipients are separated by commas, so "a,b,c" has two commas and counts as 3.
    const int invited = static_cast<int>(std::count(to.begin(), to.end(), ',')) + 1;
    // The allowance never goes negative, whatever an earlier version saved.
    const int reward =
        std::max(0, std::min(invited * Modules::coinBonusInvite, Modules::coinMaxInvite));
    // With 3 invited at 100 coins each and 250 left, 250 is paid and the allowance drops to 0.
    Modules::totalCoin += reward;
    Modules::SaveCoin();
    Modules::coinMaxInvite -= reward;
    Modules::SaveCheckInviteFB();
}

}  // namespace qv

#include "game/ui/ChallengeController.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageSteps.h"
#include "game/online/ScoreClient.h"
#include "game/state/Modules.h"
#include "server/protocol/Records.h"
#include "server/protocol/ScoreProtocol.h"

namespace qv {

void ChallengeController::RegisterMethods(MethodRegistry<ChallengeController>& r) {
    r.Add("StartShowMessage", &ChallengeController::StartShowMessage)
        .Add("UpdateLanguage", &ChallengeController::UpdateLanguage)
        .Add("ButtonCloseClick", &ChallengeController::ButtonCloseClick)
        .Add("ButtonApplyCancelClick", &ChallengeController::ButtonApplyCancelClick)
        .Add("GetNewChallenge", &ChallengeController::GetNewChallenge)
        .Add("HandleFailLoad", &ChallengeController::HandleFailLoad)
        .Add("SetValueContent", &ChallengeController::SetValueContent);
}

bool ChallengeController::IsCancelState() const {
    if (!textApplyCancel) return false;
    const auto& cancel = AllLanguages::menuCancel;
    return std::find(cancel.begin(), cancel.end(), textApplyCancel->text) != cancel.end();
}

void ChallengeController::SetApplyCancel(bool cancel) {
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textApplyCancel,
                         cancel ? AllLanguages::menuCancel[lang] : AllLanguages::menuApply[lang]);
    if (imageButApplyCancel) imageButApplyCancel->color = cancel ? colorCancel : colorApply;
}

void ChallengeController::StartShowMessage(bool updateLanguages) {
    if (updateLanguages) UpdateLanguage();
    HandleFailLoad();
    if (Modules::dataChallengeUse.empty()) {
        StartDownload();
        return;
    }
    Modules::autoGetChallenge = false;
    SetValueContent(Modules::dataChallengeUse);
    SetApplyCancel(true);
    Modules::ResetChallenge();
}

void ChallengeController::UpdateLanguage() {
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textTitle, AllLanguages::menuChallenge[lang]);
    LabelFonts::SetFontB(textInfo, AllLanguages::menuTitleChallenge[lang]);
    LabelFonts::SetFontB(textNote, AllLanguages::menuNoteChallenge[lang]);
    LabelFonts::SetFontA(textNoContent, AllLanguages::menuNoChallenge[lang]);
    LabelFonts::SetFontA(textApplyCancel, Modules::dataChallengeUse.empty()
                                              ? AllLanguages::menuApply[lang]
                                              : AllLanguages::menuCancel[lang]);
}

void ChallengeController::ButtonCloseClick() {
    page::ButtonSound();
    page::CloseDialog(messageBox);
}

void ChallengeController::ButtonApplyCancelClick() {
    page::ButtonSound();
    if (IsCancelState()) {
        SetApplyCancel(false);
        Modules::dataChallengeUse.clear();
        Modules::SaveDataChallenge();
        StartDownload();
    } else if (page::IsShown(parentContent) && !Modules::dataChallengeNew.empty()) {
        GetNewChallenge();
    } else {
        Modules::SaveDataChallenge();
        page::CloseDialog(messageBox);
    }
}

void ChallengeController::GetNewChallenge() {
    SetApplyCancel(true);
    Modules::dataChallengeUse = Modules::dataChallengeNew;
    Modules::SaveDataChallenge();
    Modules::ResetChallenge();
    Modules::autoGetChallenge = false;
}

void ChallengeController::StartDownload() {
    // An answer to an earlier download must not land after a newer one.
    if (downloading_) StopSequence(download_);
    downloading_ = true;
    download_ = StartSequence(GetValueChallenge());
}

Sequence ChallengeController::GetValueChallenge() {
    std::string answer;
    co_await ScoreClient::Request(Modules::linkGetChallenge,
                                  ScoreClient::DailyForm(protocol::kTableChallenge), requestTime,
                                  maxTime, &answer);
    downloading_ = false;
    if (!ScoreClient::AcceptDaily(answer, ScoreClient::kChallengeFields, Modules::newChallenge,
                                  Modules::dataChallengeOld)) {
        HandleFailLoad();
        co_return;
    }
    Modules::dataChallengeNew = answer;
    SetValueContent(answer);
    SetApplyCancel(false);
    if (Modules::autoGetChallenge) GetNewChallenge();
}

void ChallengeController::HandleFailLoad() {
    SetApplyCancel(false);
    if (textNoContent) page::SetShown(textNoContent->gameObject(), true);
    page::SetShown(parentContent, false);
}

void ChallengeController::SetValueContent(const std::string& dataString) {
    const std::vector<std::string> fields = protocol::SplitFields(dataString);
    if (fields.size() != static_cast<size_t>(ScoreClient::kChallengeFields)) return;
    if (textValueText) textValueText->text = fields[2];
    page::SetShown(parentContent, true);
    if (textNoContent) page::SetShown(textNoContent->gameObject(), false);
}

}  // namespace qv

#include "game/ui/MissionsController.h"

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

void MissionsController::RegisterMethods(MethodRegistry<MissionsController>& r) {
    r.Add("StartShowMessage", &MissionsController::StartShowMessage)
        .Add("UpdateLanguage", &MissionsController::UpdateLanguage)
        .Add("ButtonCloseClick", &MissionsController::ButtonCloseClick)
        .Add("ButtonApplyCancelClick", &MissionsController::ButtonApplyCancelClick)
        .Add("GetNewMissions", &MissionsController::GetNewMissions)
        .Add("HandleFailLoad", &MissionsController::HandleFailLoad)
        .Add("SetValueContent", &MissionsController::SetValueContent);
}

bool MissionsController::IsCancelState() const {
    if (!textApplyCancel) return false;
    const auto& cancel = AllLanguages::menuCancel;
    return std::find(cancel.begin(), cancel.end(), textApplyCancel->text) != cancel.end();
}

void MissionsController::SetApplyCancel(bool cancel) {
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textApplyCancel,
                         cancel ? AllLanguages::menuCancel[lang] : AllLanguages::menuApply[lang]);
    if (imageButApplyCancel) imageButApplyCancel->color = cancel ? colorCancel : colorApply;
}

void MissionsController::StartShowMessage(bool updateLanguages) {
    if (updateLanguages) UpdateLanguage();
    HandleFailLoad();
    if (Modules::dataMissionsUse.empty()) {
        StartDownload();
        return;
    }
    Modules::autoGetMissions = false;
    SetValueContent(Modules::dataMissionsUse);
    SetApplyCancel(true);
    Modules::ResetMissions();
}

void MissionsController::UpdateLanguage() {
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textTitle, AllLanguages::menuMissions[lang]);
    LabelFonts::SetFontB(textInfo, AllLanguages::menuTitleMissions[lang]);
    LabelFonts::SetFontB(textNote, AllLanguages::menuNoteMissions[lang]);
    LabelFonts::SetFontA(textNoContent, AllLanguages::menuNoMissions[lang]);
    LabelFonts::SetFontA(textApplyCancel, Modules::dataMissionsUse.empty()
                                              ? AllLanguages::menuApply[lang]
                                              : AllLanguages::menuCancel[lang]);
}

void MissionsController::ButtonCloseClick() {
    page::ButtonSound();
    page::CloseDialog(messageBox);
}

void MissionsController::ButtonApplyCancelClick() {
    page::ButtonSound();
    if (IsCancelState()) {
        SetApplyCancel(false);
        Modules::dataMissionsUse.clear();
        Modules::SaveDataMissions();
        StartDownload();
    } else if (page::IsShown(parentContent) && !Modules::dataMissionsNew.empty()) {
        GetNewMissions();
    } else {
        Modules::SaveDataMissions();
        page::CloseDialog(messageBox);
    }
}

void MissionsController::GetNewMissions() {
    SetApplyCancel(true);
    Modules::dataMissionsUse = Modules::dataMissionsNew;
    Modules::SaveDataMissions();
    Modules::ResetMissions();
    Modules::autoGetMissions = false;
}

void MissionsController::StartDownload() {
    // An answer to an earlier download must not land after a newer one.
    if (downloading_) StopSequence(download_);
    downloading_ = true;
    download_ = StartSequence(GetValueMissions());
}

Sequence MissionsController::GetValueMissions() {
    std::string answer;
    co_await ScoreClient::Request(Modules::linkGetMissions,
                                  ScoreClient::DailyForm(protocol::kTableMissions), requestTime,
                                  maxTime, &answer);
    downloading_ = false;
    if (!ScoreClient::AcceptDaily(answer, ScoreClient::kMissionFields, Modules::newMissions,
                                  Modules::dataMissionsOld)) {
        HandleFailLoad();
        co_return;
    }
    Modules::dataMissionsNew = answer;
    SetValueContent(answer);
    SetApplyCancel(false);
    if (Modules::autoGetMissions) GetNewMissions();
}

void MissionsController::HandleFailLoad() {
    SetApplyCancel(false);
    if (textNoContent) page::SetShown(textNoContent->gameObject(), true);
    page::SetShown(parentContent, false);
}

void MissionsController::SetValueContent(const std::string& dataString) {
    const std::vector<std::string> fields = protocol::SplitFields(dataString);
    if (fields.size() != static_cast<size_t>(ScoreClient::kMissionFields)) return;
    const int item = Modules::IntParseFast(fields[2]);
    const int reward = Modules::IntParseFast(fields[4]);
    // Numbers from the server index our catalogues; one we lack shows no icon.
    if (iconRequire)
        iconRequire->sprite = item >= 0 && item < static_cast<int>(Modules::listMissions.size())
                                  ? Modules::listMissions[item].icon
                                  : nullptr;
    if (iconResult)
        iconResult->sprite = reward >= 0 && reward < static_cast<int>(Modules::listIconBonus.size())
                                 ? Modules::listIconBonus[reward]
                                 : nullptr;
    if (numRequire) numRequire->text = "x" + fields[3];
    if (numResult) numResult->text = "x" + fields[5];
    page::SetShown(parentContent, true);
    if (textNoContent) page::SetShown(textNoContent->gameObject(), false);
}

}  // namespace qv

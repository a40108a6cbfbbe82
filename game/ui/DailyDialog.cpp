/*
 * Drives a daily record from download to acceptance, working on shared state through the pointers
 * in kind(). Opening the dialog shows the held record if there is one, otherwise it starts a
 * download. A downloaded record waits in fresh until TakeNew copies it to use, by a press or by
 * autoGet. Cancelling empties use and downloads again.
 */
#include "game/ui/DailyDialog.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageSteps.h"
#include "game/online/ScoreClient.h"
#include "game/state/Modules.h"
#include "server/protocol/Records.h"

namespace qv {

// The button's label is the state, so it is compared with every language: a label written before a
// language change still counts as Cancel.
bool DailyDialog::IsCancelState() const {
    if (!textApplyCancel) return false;
    const auto& cancel = AllLanguages::menuCancel;
    return std::find(cancel.begin(), cancel.end(), textApplyCancel->text) != cancel.end();
}

void DailyDialog::SetApplyCancel(bool cancel) {
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textApplyCancel,
                         cancel ? AllLanguages::menuCancel[lang] : AllLanguages::menuApply[lang]);
    if (imageButApplyCancel) imageButApplyCancel->color = cancel ? colorCancel : colorApply;
}

void DailyDialog::StartShowMessage(bool updateLanguages) {
    const DailyKind& k = kind();
    if (updateLanguages) UpdateLanguage();
    // Begins from the empty look, so a held record with the wrong number of fields leaves the
    // no-content text showing.
    HandleFailLoad();
    if (k.use->empty()) {
        StartDownload();
        return;
    }
    *k.autoGet = false;
    SetValueContent(*k.use);
    SetApplyCancel(true);
    k.reset();
}

void DailyDialog::UpdateLanguage() {
    const DailyKind& k = kind();
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textTitle, (*k.title)[lang]);
    LabelFonts::SetFontB(textInfo, (*k.info)[lang]);
    LabelFonts::SetFontB(textNote, (*k.note)[lang]);
    LabelFonts::SetFontA(textNoContent, (*k.none)[lang]);
    LabelFonts::SetFontA(textApplyCancel, k.use->empty() ? AllLanguages::menuApply[lang]
                                                         : AllLanguages::menuCancel[lang]);
}

void DailyDialog::ButtonCloseClick() {
    page::ButtonSound();
    page::CloseDialog(messageBox);
}

void DailyDialog::ButtonApplyCancelClick() {
    const DailyKind& k = kind();
    page::ButtonSound();
    // Cancel drops the held record and saves that before asking for today's again. Taking needs
    // visible content as well as a fresh record, because a failed download hides the content but
    // leaves an earlier fresh in place. With nothing to take, the button saves and closes.
    if (IsCancelState()) {
        SetApplyCancel(false);
        k.use->clear();
        k.save();
        StartDownload();
    } else if (page::IsShown(parentContent) && !k.fresh->empty()) {
        TakeNew();
    } else {
        k.save();
        page::CloseDialog(messageBox);
    }
}

void DailyDialog::TakeNew() {
    const DailyKind& k = kind();
    SetApplyCancel(true);
    *k.use = *k.fresh;
    // Saving comes after the copy into use, so the accepted record is already the held one.
    k.save();
    k.reset();
    *k.autoGet = false;
}

void DailyDialog::StartDownload() {
    // An answer to an earlier download must not land after a newer one.
    if (downloading_) StopSequence(download_);
    downloading_ = true;
    download_ = StartSequence(DownloadDaily());
}

Sequence DailyDialog::DownloadDaily() {
    const DailyKind& k = kind();
    std::string answer;
    co_await ScoreClient::Request(*k.link, ScoreClient::DailyForm(k.table), requestTime, maxTime,
                                  &answer);
    // Lowered as soon as the request returns, so the refused and the accepted path both leave no
    // download marked as running.
    downloading_ = false;
    if (!ScoreClient::AcceptDaily(answer, k.fields, *k.isNew, *k.old)) {
        HandleFailLoad();
        co_return;
    }
    *k.fresh = answer;
    SetValueContent(answer);
    SetApplyCancel(false);
    // TakeNew turns the button back to Cancel and clears autoGet, so one request to take
    // automatically serves one download.
    if (*k.autoGet) TakeNew();
}

void DailyDialog::HandleFailLoad() {
    SetApplyCancel(false);
    if (textNoContent) page::SetShown(textNoContent->gameObject(), true);
    page::SetShown(parentContent, false);
}

void DailyDialog::SetValueContent(const std::string& dataString) {
    const std::vector<std::string> fields = protocol::SplitFields(dataString);
    // A record of the wrong length changes nothing on screen, and ShowRecord may index its fields
    // without checking.
    if (fields.size() != static_cast<size_t>(kind().fields)) return;
    ShowRecord(fields);
    page::SetShown(parentContent, true);
    if (textNoContent) page::SetShown(textNoContent->gameObject(), false);
}

}  // namespace qv

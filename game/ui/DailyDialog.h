#pragma once
// What the mission and the challenge dialogs of the main page share: download
// today's record, offer it (Apply) or show the one held (Cancel), and hand an
// accepted record to the shared state that the runs count against. Each dialog
// names its records in a DailyKind and shows a record's fields its own way.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class Text;
class TextTable;
class UIImage;

struct DailyKind {
    std::string* use;    // the record the runs count against
    std::string* fresh;  // today's download, not yet taken
    std::string* old;    // the last one completed
    bool* isNew;         // the saved day changed since the last completion
    bool* autoGet;       // take the download as soon as it arrives
    const std::string* link;
    const char* table;
    int fields;
    void (*save)();
    void (*reset)();
    const TextTable *title, *info, *note, *none;
};

class DailyDialog : public Component {
public:
    Ref<GameObject> messageBox;
    Ref<GameObject> parentContent;
    Ref<UIImage> imageButApplyCancel;
    Color colorApply{0.30f, 0.75f, 0.25f, 1};
    Color colorCancel{0.90f, 0.30f, 0.25f, 1};
    float requestTime = 0.1f;
    float maxTime = 10;
    Ref<Text> textTitle, textInfo, textNote, textNoContent, textApplyCancel;

    void StartShowMessage(bool updateLanguages);
    void UpdateLanguage();
    void ButtonCloseClick();
    void ButtonApplyCancelClick();
    void HandleFailLoad();
    void SetValueContent(const std::string& dataString);

    // The Cancel state: the button shows the cancel text of some language.
    bool IsCancelState() const;
    bool downloading() const { return downloading_; }

protected:
    template <class V>
    void ReflectDaily(V& v) {
        v("messageBox", messageBox)("parentContent", parentContent)(
            "imageButApplyCancel", imageButApplyCancel)("colorApply", colorApply)(
            "colorCancel", colorCancel)("requestTime", requestTime)("maxTime", maxTime)(
            "textTitle", textTitle)("textInfo", textInfo)("textNote", textNote)(
            "textNoContent", textNoContent)("textApplyCancel", textApplyCancel);
    }
    template <class T>
    static void RegisterDaily(MethodRegistry<T>& r) {
        r.Add("StartShowMessage", &DailyDialog::StartShowMessage)
            .Add("UpdateLanguage", &DailyDialog::UpdateLanguage)
            .Add("ButtonCloseClick", &DailyDialog::ButtonCloseClick)
            .Add("ButtonApplyCancelClick", &DailyDialog::ButtonApplyCancelClick)
            .Add("HandleFailLoad", &DailyDialog::HandleFailLoad)
            .Add("SetValueContent", &DailyDialog::SetValueContent);
    }
    virtual const DailyKind& kind() const = 0;
    // Fills the dialog from a record that has the kind's number of fields.
    virtual void ShowRecord(const std::vector<std::string>& fields) = 0;

    void TakeNew();
    Sequence DownloadDaily();

private:
    void SetApplyCancel(bool cancel);
    void StartDownload();
    uint32_t download_ = 0;
    bool downloading_ = false;
};

}  // namespace qv

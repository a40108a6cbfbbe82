#pragma once
// The challenge dialog on the main page: downloads today's word, offers it
// (Apply) or shows the one held (Cancel), and hands accepted records to the
// shared state that the runs count against.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class Text;
class UIImage;

class ChallengeController : public Component {
    QV_COMPONENT(ChallengeController)
public:
    Ref<GameObject> messageBox;
    Ref<GameObject> parentContent;
    Ref<Text> textValueText;
    Ref<UIImage> imageButApplyCancel;
    Color colorApply{0.30f, 0.75f, 0.25f, 1};
    Color colorCancel{0.90f, 0.30f, 0.25f, 1};
    float requestTime = 0.1f;
    float maxTime = 10;
    Ref<Text> textTitle, textInfo, textNote, textNoContent, textApplyCancel;

    template <class V>
    void Reflect(V& v) {
        v("messageBox", messageBox)("parentContent", parentContent)("textValueText", textValueText)(
            "imageButApplyCancel", imageButApplyCancel)("colorApply", colorApply)(
            "colorCancel", colorCancel)("requestTime", requestTime)("maxTime", maxTime)(
            "textTitle", textTitle)("textInfo", textInfo)("textNote", textNote)(
            "textNoContent", textNoContent)("textApplyCancel", textApplyCancel);
    }
    static void RegisterMethods(MethodRegistry<ChallengeController>& r);

    void StartShowMessage(bool updateLanguages);
    void UpdateLanguage();
    void ButtonCloseClick();
    void ButtonApplyCancelClick();
    void GetNewChallenge();
    Sequence GetValueChallenge();
    void HandleFailLoad();
    void SetValueContent(const std::string& dataString);

    // The Cancel state: the button shows the cancel text of some language.
    bool IsCancelState() const;
    bool downloading() const { return downloading_; }

private:
    void SetApplyCancel(bool cancel);
    void StartDownload();
    uint32_t download_ = 0;
    bool downloading_ = false;
};

}  // namespace qv

#pragma once
// The challenge dialog on the main page: today's word to spell with letters
// picked up in runs.
#include "game/ui/DailyDialog.h"

namespace qv {

class ChallengeController : public DailyDialog {
    QV_COMPONENT(ChallengeController)
public:
    Ref<Text> textValueText;

    template <class V>
    void Reflect(V& v) {
        ReflectDaily(v);
        v("textValueText", textValueText);
    }
    static void RegisterMethods(MethodRegistry<ChallengeController>& r);

    void GetNewChallenge() { TakeNew(); }
    Sequence GetValueChallenge() { return DownloadDaily(); }

protected:
    const DailyKind& kind() const override;
    void ShowRecord(const std::vector<std::string>& fields) override;
};

}  // namespace qv

#pragma once
// The mission dialog on the main page: today's item to collect in runs and
// the bonus it pays.
#include "game/ui/DailyDialog.h"

namespace qv {

class MissionsController : public DailyDialog {
    QV_COMPONENT(MissionsController)
public:
    Ref<UIImage> iconRequire;
    Ref<Text> numRequire;
    Ref<UIImage> iconResult;
    Ref<Text> numResult;

    template <class V>
    void Reflect(V& v) {
        ReflectDaily(v);
        v("iconRequire", iconRequire)("numRequire", numRequire)("iconResult", iconResult)(
            "numResult", numResult);
    }
    static void RegisterMethods(MethodRegistry<MissionsController>& r);

    void GetNewMissions() { TakeNew(); }
    Sequence GetValueMissions() { return DownloadDaily(); }

protected:
    const DailyKind& kind() const override;
    void ShowRecord(const std::vector<std::string>& fields) override;
};

}  // namespace qv

#pragma once
// A full-screen transition panel. With startOpen it plays its opening ("TriOpen")
// as soon as it is created and removes itself after timeRun seconds; otherwise
// it waits for CallClose, which plays the closing ("TriClose").
#include "engine/core/Component.h"

namespace qv {

class RunEffectPanel : public Component {
    QV_COMPONENT(RunEffectPanel)
public:
    bool startOpen = true;
    float timeRun = 1.1f;

    template <class V>
    void Reflect(V& v) {
        v("startOpen", startOpen)("timeRun", timeRun);
    }
    static void RegisterMethods(MethodRegistry<RunEffectPanel>& r) {
        r.Add("CallClose", &RunEffectPanel::CallClose);
    }

    void Awake() override;
    void CallClose();
};

}  // namespace qv

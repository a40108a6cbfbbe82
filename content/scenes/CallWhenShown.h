#pragma once
// Scene data binding: once the scene has been on screen for one frame, calls
// the named methods on their objects (a scene's "start when visible" hooks).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class CallWhenShown : public Component {
    QV_COMPONENT(CallWhenShown)
public:
    struct Call {
        Ref<GameObject> target;
        std::string method;
        template <class V>
        void Reflect(V& v) {
            v("target", target)("method", method);
        }
    };
    std::vector<Call> calls;

    template <class V>
    void Reflect(V& v) {
        v("calls", calls);
    }

    void Start() override;
    void Update() override;

private:
    long shownFrame_ = -1;
};

}  // namespace qv

#pragma once
// The on-screen debug read-out: any code may add lines to Modules::textDebug;
// this keeps it to the last 30 lines, or appends the frame rate every second.
// F3 shows and hides it.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace qv {

class DebugController : public Component {
    QV_COMPONENT(DebugController)
public:
    Ref<Text> textDebug;
    bool checkFPS = true;

    static constexpr size_t kMaxLines = 30;

    template <class V>
    void Reflect(V& v) {
        v("textDebug", textDebug)("checkFPS", checkFPS);
    }
    static void RegisterMethods(MethodRegistry<DebugController>& r) {
        r.Add("ShowFPS", &DebugController::ShowFPS).Add("ClearText", &DebugController::ClearText);
    }
    void Awake() override;
    void Start() override;
    void Update() override;
    void ShowFPS();
    void ClearText();
    // The last kMaxLines lines of text, or text itself when it has no more.
    static std::string LastLines(const std::string& text);
};

}  // namespace qv

#pragma once
// What a board tab shows while it has no rows: the animated "Loading", a quiet note when
// the server has nothing ("No scores yet", "No country"), or a failure with a retry button.
// It sits on the tab's loading panel, so nothing a player waits for waits for ever.
#include <string>

#include "engine/core/Component.h"

namespace qv {

class Button;
class Text;

class BoardNotice : public Component {
    QV_COMPONENT(BoardNotice)
public:
    Ref<Text> label;
    Ref<GameObject> spinner;
    Ref<Button> retry;

    enum class State { loading, empty, failed };

    template <class V>
    void Reflect(V& v) {
        v("label", label)("spinner", spinner)("retry", retry);
    }
    static void RegisterMethods(MethodRegistry<BoardNotice>&) {}

    void ShowLoading();
    void ShowEmpty(const std::string& text);
    void ShowFailed(const std::string& text, const std::string& retryText);
    State state() const { return state_; }

private:
    void ShowNote(const std::string& text, bool withRetry);
    State state_ = State::loading;
};

}  // namespace qv

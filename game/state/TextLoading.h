#pragma once
// The animated "Loading" label of the pages that wait for the network: the
// localized word followed by no, one, two and three full stops, one step a second.
#include <string>

#include "engine/core/Component.h"

namespace qv {

class Text;

class TextLoading : public Component {
    QV_COMPONENT(TextLoading)
public:
    Ref<Text> textLoading;
    std::string originText = "Loading";
    int numDots = 0;

    template <class V>
    void Reflect(V& v) {
        v("textLoading", textLoading)("originText", originText)("numDots", numDots);
    }
    static void RegisterMethods(MethodRegistry<TextLoading>& r) {
        r.Add("CallStart", &TextLoading::CallStart).Add("UpdateText", &TextLoading::UpdateText);
    }

    void CallStart();
    void UpdateText();
};

}  // namespace qv

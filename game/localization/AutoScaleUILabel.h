#pragma once
// A label whose backdrop grows with its text, so a word twice as long in another
// language still sits inside its plate. The text keeps the margin it had at start.
#include <string>

#include "engine/core/Component.h"

namespace qv {

class RectTransform;
class Text;

class AutoScaleUILabel : public Component {
    QV_COMPONENT(AutoScaleUILabel)
public:
    float widthStart = 100;  // backdrop width for an empty text
    float widthPerUnit = 7;  // added per character
    Ref<RectTransform> background;
    Ref<Text> myText;
    float deltaWidth = 0;

    template <class V>
    void Reflect(V& v) {
        v("widthStart", widthStart)("widthPerUnit", widthPerUnit)("background", background)(
            "myText", myText)("deltaWidth", deltaWidth);
    }

    void Start() override;
    void Update() override;

    // Characters as the width rule counts them: UTF-16 units, markup included.
    static int CountUnits(const std::string& text);
};

}  // namespace qv

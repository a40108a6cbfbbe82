#pragma once
// A label that counts up to a number over a dozen physics steps, swelling and
// turning yellow on the way up, then settling back on the exact value.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qv {

class Text;

class EffectUpScore : public Component {
    QV_COMPONENT(EffectUpScore)
public:
    int timeEffect = 10;
    int runTime = 0;
    int timeHalfEffect = 5;
    Color colorEffect = Color::yellow();
    int addSizeFont = 5;
    Ref<Text> myText;
    bool mesEffect = false;
    Color oldColor = Color::white();
    int oldSize = 28;
    float stepScore = 0;
    Color stepColor{0, 0, 0, 0};
    float stepSize = 0;
    bool runUp = true;
    float scoreNew = 0;
    float scoreRun = 0;

    template <class V>
    void Reflect(V& v) {
        v("timeEffect", timeEffect)("colorEffect", colorEffect)("addSizeFont", addSizeFont)(
            "myText", myText)("oldColor", oldColor)("oldSize", oldSize);
    }

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void StartEffect(float score);

private:
    void Finish();
    float sizeRun_ = 0;
};

}  // namespace qv

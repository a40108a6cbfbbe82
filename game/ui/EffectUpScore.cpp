/*
 * Animates a label in fixed steps: StartEffect works out the step sizes, FixedUpdate applies them,
 * and Finish restores the look stored by Awake and writes the exact score.
 */
#include "game/ui/EffectUpScore.h"

#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace qv {

namespace {
std::string Rounded(float v) {
    return std::to_string(Mathf::RoundToInt(v));
}
}  // namespace

void EffectUpScore::Awake() {
    if (!myText) myText = GetComponent<Text>();
    if (myText) {
        oldColor = myText->color;
        oldSize = myText->fontSize;
    }
    // Integer division: 10 gives 5, and 1 gives 0, which StartEffect guards against when dividing.
    timeHalfEffect = timeEffect / 2;
}

void EffectUpScore::StartEffect(float score) {
    if (!myText) return;
    scoreNew = score;
    stepScore = timeEffect > 0 ? score / static_cast<float>(timeEffect) : score;
    const float half = timeHalfEffect > 0 ? static_cast<float>(timeHalfEffect) : 1.0f;
    stepColor = (colorEffect + oldColor * -1.0f) * (1.0f / half);
    stepSize = static_cast<float>(addSizeFont) / half;
    scoreRun = 0;
    runTime = 0;
    runUp = true;
    mesEffect = true;
    // A count-up started over another one begins from the label's own look.
    myText->color = oldColor;
    myText->fontSize = oldSize;
    // The size is kept as a float because the font takes whole numbers. Adding 3 over 5 steps
    // moves 0.6 a step, 28.6 then 29.2, and rounding each time would lose the fractions.
    sizeRun_ = static_cast<float>(oldSize);
}

void EffectUpScore::FixedUpdate() {
    if (!mesEffect || !myText) return;
    scoreRun += stepScore;
    myText->text = Rounded(scoreRun);
    // With a half of 5, steps 1 to 5 grow the label, step 6 only turns round, 7 to 11 shrink it
    // and 12 finishes.
    if (runTime < timeHalfEffect) {
        ++runTime;
        const float sign = runUp ? 1.0f : -1.0f;
        myText->color = myText->color + stepColor * sign;
        sizeRun_ += stepSize * sign;
        myText->fontSize = static_cast<int>(std::lround(sizeRun_));
    } else if (runUp) {
        runUp = false;
        runTime = 0;
    } else {
        Finish();
    }
}

void EffectUpScore::OnDisable() {
    // A page closed mid-count keeps the final value, not a swollen yellow label.
    if (mesEffect) Finish();
}

void EffectUpScore::Finish() {
    mesEffect = false;
    if (!myText) return;
    myText->text = Rounded(scoreNew);
    myText->color = oldColor;
    myText->fontSize = oldSize;
}

}  // namespace qv

/*
 * Steps a number down and, at its end, restores normal game speed and removes the countdown.
 */
#include "game/ui/UpdateCountTime.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace qv {

void UpdateCountTime::ShowValue() {
    if (!myText) myText = GetComponent<Text>();
    if (Text* label = myText.get()) label->text = std::to_string(timeBegin);
}

void UpdateCountTime::UpdateValueCount() {
    // Once finished, further calls do nothing. From 3, the third call reaches 0 and finishes.
    if (done_) return;
    timeBegin -= 1;
    ShowValue();
    if (timeBegin >= 1) return;
    done_ = true;
    Time::setTimeScale(1);
    if (GameObject* dialog = parentMe.get()) dialog->SetActive(false);
    Destroy(gameObject());
}

}  // namespace qv

/*
 * Starts the countdown before play resumes by copying the number object, placing it and handing
 * the counting to its UpdateCountTime component.
 */
#include "game/ui/MessageTimeCount.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/state/Modules.h"
#include "game/ui/UiPlace.h"
#include "game/ui/UpdateCountTime.h"

namespace qv {

void MessageTimeCount::StartCount() {
    LabelFonts::SetFontA(textStartIn.get(), AllLanguages::playStartIn[Modules::indexLanguage]);
    GameObject* number = Instantiate(effectTimeShow.get(), &transform());
    UpdateCountTime* count = number ? number->GetComponent<UpdateCountTime>() : nullptr;
    if (!count) {
        // Without a number to count there is nothing to wait for.
        if (number) Destroy(number);
        // With no counter running, time is set going here; otherwise the game would stay stopped.
        Time::setTimeScale(1);
        gameObject()->SetActive(false);
        return;
    }
    number->transform().SetLocalRotation(Quaternion::identity());
    PlaceUI(number, pointShow);
    // The owner and the starting number must be set before ShowValue, which begins from them.
    count->parentMe = gameObject();
    count->timeBegin = numberBegin;
    count->ShowValue();
}

}  // namespace qv

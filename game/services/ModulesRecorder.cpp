// Modules' gameplay-recording operation.
#include "engine/core/GameObject.h"
#include "game/services/Recorder.h"
#include "game/state/Modules.h"
#include "game/ui/ButtonStatus.h"

namespace qv {

// Follows Recorder's isAvailableVideo; without a Recorder the button is disabled. A null object,
// or one lacking ButtonStatus, is left untouched.
void Modules::SetStatusButShareVideo(GameObject* objButton) {
    if (!objButton) return;
    ButtonStatus* look = objButton->GetComponent<ButtonStatus>();
    if (!look) return;
    const Recorder* recorder = Recorder::Instance();
    if (recorder && recorder->isAvailableVideo)
        look->Enable();
    else
        look->Disable();
}

}  // namespace qv

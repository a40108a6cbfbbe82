/*
 * Supplies the hoverboard values for the shared cooldown dialog, in Kind's field order; all timing
 * stays in the base class.
 */
#include "game/ui/CooldownSkis.h"

#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"

namespace qv {

CooldownKeySkis::Kind CooldownSkis::kind() const {
    return {"GetSkis",
            "Skis",
            &Modules::totalSkis,
            &Modules::SaveSkis,
            &AllLanguages::menuGetHoverboard,
            &AllLanguages::menuNoteHoverboard};
}

}  // namespace qv

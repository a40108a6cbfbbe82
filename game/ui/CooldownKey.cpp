/*
 * Supplies the values that turn the shared cooldown dialog into the keys one, listed in Kind's
 * field order.
 */
#include "game/ui/CooldownKey.h"

#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"

namespace qv {

CooldownKeySkis::Kind CooldownKey::kind() const {
    return {"GetKey",
            "Key",
            &Modules::totalKey,
            &Modules::SaveKey,
            &AllLanguages::menuGetKeys,
            &AllLanguages::menuNoteKeys};
}

}  // namespace qv

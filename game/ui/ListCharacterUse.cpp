/*
 * Assigns both catalogues to Modules whole, so a repeated Publish replaces the lists without
 * appending.
 */
#include "game/ui/ListCharacterUse.h"

#include "game/hero/HeroController.h"
#include "game/hero/SkisController.h"
#include "game/state/Modules.h"

namespace qv {

void ListCharacterUse::Publish() {
    Modules::listHeroUse = listHeroUse;
    Modules::listSkisUse = listSkisUse;
}

}  // namespace qv

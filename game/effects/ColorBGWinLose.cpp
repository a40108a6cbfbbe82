/*
 * Writes the win or loss colour into the material's _Color; without a material nothing happens.
 */
#include "game/effects/ColorBGWinLose.h"

#include "engine/render/Material.h"

namespace qv {

void ColorBGWinLose::SetColor(bool winStatus) {
    if (matBackground)
        matBackground->SetColor("_Color", winStatus ? winBackground : loseBackground);
}

}  // namespace qv

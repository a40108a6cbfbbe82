#pragma once
// Fits a worn model with its coin magnet: the magnet power-up's strong pull,
// or the small catch of the sneakers and the hoverboard.
#include "game/hero/MagnetController.h"

namespace qv {

class GameObject;

void FitMagnet(GameObject* model, TypeMagnet type);

}  // namespace qv

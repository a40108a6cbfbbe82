#pragma once
// Marks the object of the splash screen (the loading scene's title screen).
#include "engine/core/Component.h"

namespace qv {

class SplashManager : public Component {
    QV_COMPONENT(SplashManager)
};

}  // namespace qv

#pragma once
// Full-screen pictures drawn by our own code.
#include "engine/render/Image.h"

namespace qv::art {

// The loading screen: a dusk sky over a city skyline and a rail track running
// to a setting sun. width x height should be about 3:5 (portrait).
Image DrawLoadingBackdrop(int width = 480, int height = 800);

}  // namespace qv::art

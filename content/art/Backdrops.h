#pragma once
// Full-screen pictures drawn by our own code.
#include "engine/render/Image.h"

namespace qv::art {

// The loading screen: a dusk sky over a city skyline and a rail track running
// to a setting sun. width x height should be about 3:5 (portrait).
Image DrawLoadingBackdrop(int width = 480, int height = 800);

// The loading screen's 480 x 800 picture takes a fifth of a second to paint: the
// launch starts it on a worker while the window opens. LoadingBackdrop() waits
// for it, painting it then when nobody started it.
void PaintLoadingBackdropAhead();
const Image& LoadingBackdrop();

}  // namespace qv::art

// The content of the mystery-box page, built into its container of the main scene.
#include "content/scenes/MainScenePages.h"

namespace qv {

void BuildPageOpenBox(MainSceneContext&) {}

}  // namespace qv

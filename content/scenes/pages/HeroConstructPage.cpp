// The content of the character and hoverboard page, built into its container of the main scene.
#include "content/scenes/MainScenePages.h"

namespace qv {

void BuildPageHeroConstruct(MainSceneContext&) {}

}  // namespace qv

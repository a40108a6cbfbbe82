// The content of the shop, built into its container of the main scene.
#include "content/scenes/MainScenePages.h"

namespace qv {

void BuildPageShopItem(MainSceneContext&) {}

}  // namespace qv

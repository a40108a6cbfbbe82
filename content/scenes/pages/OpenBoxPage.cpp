// The content of the mystery-box page, built into its container of the main scene.
#include "content/scenes/MainScenePages.h"
#include "content/ui/MysteryBoxPage.h"

namespace qv {

void BuildPageOpenBox(MainSceneContext& ctx) {
    BuildMysteryBoxPage(ctx);
}

}  // namespace qv

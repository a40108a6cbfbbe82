// The content of the character and hoverboard page, built into its container of the main scene.
#include "content/scenes/MainScenePages.h"
#include "content/ui/CharactersPage.h"

namespace qv {

void BuildPageHeroConstruct(MainSceneContext& ctx) {
    BuildCharactersPage(ctx);
}

}  // namespace qv

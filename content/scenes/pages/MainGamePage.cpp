// The content of the main page, its HUD and dialogs, built into its container of the main scene.
#include "content/scenes/MainScenePages.h"
#include "content/ui/MainPage.h"
#include "content/ui/MainPageParts.h"

namespace qv {

void BuildPageMainGame(MainSceneContext& ctx) {
    BuildMainPageContent(ctx);
}

std::vector<std::function<void(MainSceneContext&)>> PageMainGameParts() {
    auto build = std::make_shared<std::unique_ptr<MainPageBuild>>();
    auto part = [build](void (*fill)(MainPageBuild&)) {
        return [build, fill](MainSceneContext&) {
            if (*build) fill(**build);
        };
    };
    return {
        [build](MainSceneContext& ctx) {
            *build = BeginMainPageContent(ctx);
            if (*build) BuildMainPageMenu(**build);
        },
        part(BuildMainPageRun),
        [build](MainSceneContext&) {
            if (*build) BuildMainPageDialogs(**build);
            build->reset();
        },
    };
}

}  // namespace qv

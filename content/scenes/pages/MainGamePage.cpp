// The content of the main page, its HUD and dialogs, built into its container of the main scene.
#include "content/scenes/MainScenePages.h"
#include "content/ui/MainPage.h"
#include "content/ui/MainPageParts.h"

namespace qv {

std::vector<std::function<void(MainSceneContext&)>> PageMainGameParts() {
    auto build = std::make_shared<std::unique_ptr<MainPageBuild>>();
    std::vector<std::function<void(MainSceneContext&)>> parts{
        [build](MainSceneContext& ctx) { *build = BeginMainPageContent(ctx); }};
    const std::vector<std::vector<MainPagePiece>>& groups = MainPagePieces();
    for (size_t i = 0; i < groups.size(); ++i) {
        const bool last = i + 1 == groups.size();
        parts.push_back([build, &group = groups[i], last](MainSceneContext&) {
            if (*build)
                for (MainPagePiece piece : group) piece(**build);
            if (last) build->reset();
        });
    }
    return parts;
}

}  // namespace qv

/*
 * Starts the main page and fixes the order in which its pieces are built. BeginMainPageContent
 * puts the page controller on the camera, hands it the page containers and returns the build state
 * that each function from MainPagePieces then takes. Order matters: BuildRecordControls builds
 * nothing unless the page already has its run and menu layers, so it must stay after BuildMainHud,
 * which sets the run layer.
 */
#include "content/ui/MainPage.h"

#include "content/ui/MainPageParts.h"
#include "content/ui/UiBuild.h"
#include "engine/core/World.h"
#include "game/ui/PageMainGame.h"

namespace qv {

std::unique_ptr<MainPageBuild> BeginMainPageContent(MainSceneContext& ctx) {
    World& w = ctx.world;
    GameObject* camera = ctx.mainGame.camera;
    // Checked before the component is added, so a null result leaves the camera unchanged.
    if (!camera || !ctx.mainGame.container || !ctx.mainGame.canvas) return nullptr;
    auto* page = camera->AddComponent<PageMainGame>();
    page->containMainGame = ctx.mainGame.container;
    page->containHeroConstruct = ctx.heroConstruct.container;
    page->containAchievement = ctx.achievement.container;
    page->containShopItem = ctx.shopItem.container;
    page->containHighScore = ctx.highScore.container;
    page->containOpenBox = ctx.openBox.container;

    // The dialogs draw above the HUD; both live and hide with the main page.
    GameObject* dialogs =
        CreateChildCanvas(w, "CanvasDialogs", &ctx.mainGame.container->transform(), 50);
    return std::make_unique<MainPageBuild>(
        MainPageBuild{w, ctx, *page, &ctx.mainGame.canvas->transform(), &dialogs->transform()});
}

const std::vector<std::vector<MainPagePiece>>& MainPagePieces() {
    static const std::vector<std::vector<MainPagePiece>> groups{
        {BuildMenuScene},
        {BuildMainMenu},
        {BuildMainHud, BuildRecordControls, BuildHudTemplates},
        {BuildBonusRoadPanels},
        {BuildRunDialogs},
        {BuildMenuDialogs, BuildRaceDialogs, BuildRaceScreens, BuildGhostScreens},
    };
    return groups;
}

}  // namespace qv

#pragma once
// The character and hoverboard page, built into its container of the main
// scene: the catalogue holder, the stage the preview stands on, the two tabs
// with their thumbnail strips and price buttons.
namespace qv {

struct MainSceneContext;
class PageConstructHero;

PageConstructHero* BuildCharactersPage(MainSceneContext& ctx);

}  // namespace qv

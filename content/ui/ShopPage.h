#pragma once
// The shop page, built into its container of the main scene: the single-use
// items and the six upgrades on two tabs, each a scrolling list of rows that
// open to show a description.
namespace qv {

struct MainSceneContext;
class PageShopItems;

PageShopItems* BuildShopPage(MainSceneContext& ctx);

}  // namespace qv

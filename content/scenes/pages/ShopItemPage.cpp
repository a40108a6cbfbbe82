// The content of the shop, built into its container of the main scene, with the
// advertising whose rewarded videos pay the main page's free rewards.
#include "content/scenes/MainScenePages.h"
#include "content/ui/AdsContent.h"
#include "content/ui/ShopPage.h"

namespace qv {

void BuildPageShopItem(MainSceneContext& ctx) {
    BuildShopPage(ctx);
    BuildAdsContent(ctx);
}

}  // namespace qv

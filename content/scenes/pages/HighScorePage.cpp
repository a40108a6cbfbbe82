// The content of the new-best page, built into its container of the main scene.
#include "content/scenes/MainScenePages.h"
#include "content/ui/LeaderboardPage.h"

namespace qv {

void BuildPageHighScore(MainSceneContext& ctx) {
    BuildNewBestPage(ctx);
}

}  // namespace qv

// The content of the leaderboard page, built into its container of the main scene.
#include "content/scenes/MainScenePages.h"
#include "content/ui/LeaderboardPage.h"
#include "content/ui/MissionsDialogs.h"
#include "engine/core/GameObject.h"
#include "game/online/LoadListEnemy.h"

namespace qv {

void BuildPageAchievement(MainSceneContext& ctx) {
    BuildLeaderboardPage(ctx);
    // The score-to-beat lists are built on the resources object at every run start.
    if (ctx.listResources && !ctx.listResources->GetComponent<LoadListEnemy>())
        ctx.listResources->AddComponent<LoadListEnemy>();
    // The mission and challenge dialogs belong to the main page; they are built here
    // when its builder has not made them.
    EnsureMissionsContent(ctx);
}

}  // namespace qv

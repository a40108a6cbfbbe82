/*
 * Finds or creates the social link controller, publishes it through Modules, gives it a board
 * template and builds the dialogs.
 */
#include "content/social/SocialContent.h"

#include "content/scenes/MainSceneContext.h"
#include "content/social/SocialDialogsView.h"
#include "content/ui/LeaderboardPage.h"
#include "engine/core/World.h"
#include "game/online/FacebookController.h"
#include "game/state/Modules.h"

namespace qv {

void BuildSocialContent(MainSceneContext& ctx) {
    World& w = ctx.world;
    // A controller that is already present is reused, so loading the scene again does not add a
    // second one; its template is still replaced below.
    FacebookController* link = w.FindObjectOfType<FacebookController>(true);
    if (!link) {
        GameObject* holder = w.CreateObject("FacebookController");
        link = holder->AddComponent<FacebookController>();
    }
    Modules::facebookController = link->gameObject();
    // Each load of the main scene brings its own board template.
    link->panelListFriend = BuildBoardTemplate(w, "ListFriend", ctx.icons.avatarNull);
    BuildSocialDialogsView(ctx);
}

}  // namespace qv

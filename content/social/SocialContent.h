#pragma once
// The social link in the main scene: the FacebookController (kept across scene loads)
// with its friends board template, and the social network's own dialogs over the game.
namespace qv {

struct MainSceneContext;
struct MainPageBuild;
class SocialDialogsView;

void BuildSocialContent(MainSceneContext& ctx);
// The invitation and share boxes of the main page.
void BuildSocialDialogs(MainPageBuild& b);
// The log-in and friend-choice dialogs, on a canvas above every page.
SocialDialogsView* BuildSocialDialogsView(MainSceneContext& ctx);

}  // namespace qv

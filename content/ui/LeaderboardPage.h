#pragma once
// The leaderboard page and the new-best page, built into their containers of
// the main scene with their page components wired to every piece.
namespace qv {

struct MainSceneContext;
class PageAchievement;
class PageHighScore;

PageAchievement* BuildLeaderboardPage(MainSceneContext& ctx);
PageHighScore* BuildNewBestPage(MainSceneContext& ctx);

}  // namespace qv

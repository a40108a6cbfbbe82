#pragma once
// The leaderboard page and the new-best page, built into their containers of
// the main scene with their page components wired to every piece.
#include <memory>
#include <string>

namespace qv {

struct MainSceneContext;
struct Sprite;
class GameObject;
class PageAchievement;
class PageHighScore;
class World;

PageAchievement* BuildLeaderboardPage(MainSceneContext& ctx);
PageHighScore* BuildNewBestPage(MainSceneContext& ctx);

// A board template: a scroll area clipping a column of rows; "Content" holds the model row
// "Item" with "Avatar", "Name", "Score" and "Index".
GameObject* BuildBoardTemplate(World& w, const std::string& name,
                               const std::shared_ptr<Sprite>& avatarNull);

}  // namespace qv

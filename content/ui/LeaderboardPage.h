#pragma once
// The leaderboard page and the new-best page, built into their containers of
// the main scene with their page components wired to every piece.
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace qv {

struct MainSceneContext;
struct Sprite;
class GameObject;
class Text;
class Transform;
class PageAchievement;
class PageHighScore;
class World;

PageAchievement* BuildLeaderboardPage(MainSceneContext& ctx);
PageHighScore* BuildNewBestPage(MainSceneContext& ctx);

// The boards' pieces, shared with the room browser and the friends' board: a board template
// (a scroll area clipping a column of rows; "Content" holds the model row "Item" with "Avatar",
// "Name", "Score" and "Index") and a loading panel with its animated text.
GameObject* BuildBoardTemplate(World& w, const std::string& name,
                               const std::shared_ptr<Sprite>& avatarNull);
GameObject* BuildLoadingPanel(World& w, Transform* parent, Ref<Text>& label);

}  // namespace qv

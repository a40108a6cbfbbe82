#pragma once
// What the leaderboard pages need of the social network and of advertising,
// reached through the objects those subsystems register.
#include <string>

#include "engine/core/GameObject.h"

namespace qv::services {

// The social-network steps of the leaderboard page and the score-to-beat start, on the
// FacebookController that `fbController` carries; without one they do nothing.
bool IsLoggedIn(GameObject* fbController);
void ClearBoardFlags(GameObject* fbController);  // isPostDone, isGetDone and getEnemy
void DestroyFriendsBoard(GameObject* fbController);
bool IsPostDone(GameObject* fbController);
// GetScores() for the page or the run (getEnemy / checkScore as asked); a friends' list
// request also clears isPostDone.
void GetScores(GameObject* fbController, bool forEnemies, bool checkScore);
// The friends board once it is done (isGetDone is cleared), else null.
GameObject* TakeFriendsBoard(GameObject* fbController);
// How the last friends' list went: its transfer's error ("" when it arrived) and its rows.
std::string FriendsBoardError(GameObject* fbController);
size_t FriendsBoardRows(GameObject* fbController);
void PostScore(GameObject* fbController, bool check);

inline void Login(GameObject* fbController) {
    if (fbController) fbController->SendMessage("FBlogin");
}

// A rewarded video shown as soon as it has loaded; `callback` (bool) is called on
// `owner` with its result while the owner still exists.
void RequestRewardedVideo(Component* owner, const std::string& callback);

}  // namespace qv::services

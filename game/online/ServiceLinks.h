#pragma once
// What the leaderboard pages need of the social network and of advertising,
// reached through the objects those subsystems register. Until the social
// network exists the player counts as logged out.
#include <string>

#include "engine/core/GameObject.h"

namespace qv::services {

// PENDING: social network (FacebookController) reports its login state here.
inline bool IsLoggedIn(GameObject* /*fbController*/) {
    return false;
}
// PENDING: social network (FacebookController) clears isPostDone, isGetDone and getEnemy.
inline void ClearBoardFlags(GameObject* /*fbController*/) {}
// PENDING: social network (FacebookController) destroys its friends board (panelGetInfo).
inline void DestroyFriendsBoard(GameObject* /*fbController*/) {}
// PENDING: social network (FacebookController) reports isPostDone.
inline bool IsPostDone(GameObject* /*fbController*/) {
    return false;
}
// PENDING: social network (FacebookController) runs GetScores() for the page or the run
// (getEnemy / checkScore as the caller asks) and then clears isPostDone.
inline void GetScores(GameObject* /*fbController*/, bool /*forEnemies*/, bool /*checkScore*/) {}
// PENDING: social network (FacebookController) hands over panelGetInfo once isGetDone.
inline GameObject* TakeFriendsBoard(GameObject* /*fbController*/) {
    return nullptr;
}
// PENDING: social network (FacebookController) posts the stored-or-better score.
inline void PostScore(GameObject* /*fbController*/, bool /*check*/) {}

inline void Login(GameObject* fbController) {
    if (fbController) fbController->SendMessage("FBlogin");
}

// A rewarded video shown as soon as it has loaded; `callback` (bool) is called on
// `owner` with its result while the owner still exists.
void RequestRewardedVideo(Component* owner, const std::string& callback);

}  // namespace qv::services

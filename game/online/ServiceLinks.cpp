/*
 * Gives the pages plain functions over the FacebookController on an object, looked up afresh on
 * each call, and over the advertising controller. A friends' list runs in steps: ClearBoardFlags,
 * GetScores, then TakeFriendsBoard until isGetDone is set and the board is handed out.
 */
#include "game/online/ServiceLinks.h"

#include "engine/core/World.h"
#include "game/online/FacebookController.h"
#include "game/services/ADSController.h"

namespace qv::services {

namespace {

FacebookController* Link(GameObject* fbController) {
    return fbController ? fbController->GetComponent<FacebookController>() : nullptr;
}

}  // namespace

bool IsLoggedIn(GameObject* fbController) {
    FacebookController* fb = Link(fbController);
    return fb && fb->IsLoggedIn();
}

void ClearBoardFlags(GameObject* fbController) {
    if (FacebookController* fb = Link(fbController))
        fb->isPostDone = fb->isGetDone = fb->getEnemy = false;
}

// The reference is dropped along with the object, so TakeFriendsBoard can't hand out a destroyed
// board.
void DestroyFriendsBoard(GameObject* fbController) {
    FacebookController* fb = Link(fbController);
    if (!fb || !fb->panelGetInfo) return;
    Destroy(fb->panelGetInfo.get());
    fb->panelGetInfo = nullptr;
}

bool IsPostDone(GameObject* fbController) {
    FacebookController* fb = Link(fbController);
    return fb && fb->isPostDone;
}

void GetScores(GameObject* fbController, bool forEnemies, bool checkScore) {
    FacebookController* fb = Link(fbController);
    if (!fb) return;
    // Set before GetScores() so that the call finds both flags in place. A false forEnemies leaves
    // getEnemy as it was; ClearBoardFlags resets it.
    if (forEnemies) fb->getEnemy = true;
    fb->checkScore = checkScore;
    fb->GetScores();
    if (!checkScore) fb->isPostDone = false;
}

// Hands the board out once per finished request: a second call gives null until isGetDone is set
// again. The controller keeps its own reference.
GameObject* TakeFriendsBoard(GameObject* fbController) {
    FacebookController* fb = Link(fbController);
    if (!fb || !fb->panelGetInfo || !fb->isGetDone) return nullptr;
    fb->isGetDone = false;
    return fb->panelGetInfo.get();
}

// Also empty without a controller, so an empty text alone doesn't prove that a list arrived.
std::string FriendsBoardError(GameObject* fbController) {
    FacebookController* fb = Link(fbController);
    return fb ? fb->boardError : std::string();
}

size_t FriendsBoardRows(GameObject* fbController) {
    FacebookController* fb = Link(fbController);
    return fb ? fb->scoresList.size() : 0;
}

void PostScore(GameObject* fbController, bool check) {
    if (FacebookController* fb = Link(fbController)) fb->PostScore(check);
}

void RequestRewardedVideo(Component* owner, const std::string& callback) {
    ADSController* ads = ADSController::Instance();
    if (!ads || !owner) return;
    // Holds a Ref and not the bare pointer, since the owner may be gone when the video ends.
    ads->RequestRewardBasedVideo(true, [target = Ref<Component>(owner), callback](bool watched) {
        if (target) target->CallMethod(callback, watched);
    });
}

}  // namespace qv::services

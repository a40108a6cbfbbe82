#pragma once
// The social link: log-in (paid once), the player's first name and picture, the
// friends' board kept in the social graph's score store, and the score-to-beat
// targets taken from it. Lives on an object that survives scene changes.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/SocialNetwork.h"

namespace qv {

class GameObject;

class FacebookController : public Component {
    QV_COMPONENT(FacebookController)
public:
    Ref<GameObject> panelListFriend;
    Ref<GameObject> panelGetInfo;
    bool isPostDone = false;
    bool isGetDone = false;
    std::string boardError;  // of the last list fetch, for the page's retry
    bool getEnemy = false;
    bool checkScore = false;
    int oldScore = 0;
    bool postNewScore = false;
    std::vector<SocialJson> scoresList;

    // The application's settings at the social network.
    std::string appId = "quorvane";
    std::string clientToken;
    bool cookie = true, logging = true, status = true, xfbml = false, frictionlessRequests = true;

    template <class V>
    void Reflect(V& v) {
        v("panelListFriend", panelListFriend)("panelGetInfo", panelGetInfo)(
            "isPostDone", isPostDone)("isGetDone", isGetDone)("getEnemy", getEnemy)(
            "checkScore", checkScore)("oldScore", oldScore)("postNewScore", postNewScore)(
            "appId", appId)("clientToken", clientToken)("cookie", cookie)("logging", logging)(
            "status", status)("xfbml", xfbml)("frictionlessRequests", frictionlessRequests);
    }
    static void RegisterMethods(MethodRegistry<FacebookController>& r) {
        r.Add("FBlogin", &FacebookController::FBlogin)
            .Add("SetInit", &FacebookController::SetInit)
            .Add("OnApplicationPause", &FacebookController::OnApplicationPause)
            .Add("DealWithFBMenus", &FacebookController::DealWithFBMenus)
            .Add("PostScore", &FacebookController::PostScore)
            .Add("GetScores", &FacebookController::GetScores);
    }

    void Awake() override;
    void OnApplicationPause(bool pauseStatus);
    void SetInit();
    void DealWithFBMenus(bool isLoggedIn);
    void FBlogin();
    void LoginReadCallback(const SocialLoginResult& result);
    void LoginPublishCallback(const SocialLoginResult& result);
    void DisplayUsername(const SocialGraphResult& result);
    void DisplayProfilePic(const SocialGraphResult& result);
    void OnPostScore(const SocialGraphResult& result);
    void OnGetScore(const SocialGraphResult& result);
    void PostScore(bool check);
    void GetScores();

    bool IsLoggedIn() const;
    static std::vector<SocialJson> DeserializeScores(const std::string& response);
    static std::string GetPictureURL(const std::string& facebookID,
                                     std::optional<int> width = std::nullopt,
                                     std::optional<int> height = std::nullopt,
                                     const std::string& type = "");
    // The public address of a player's picture, as other players' boards show it.
    static std::string AvatarAddress(const std::string& id);
    static SocialSettings Settings(const FacebookController& c);

private:
    void AddRow(int i, const SocialJson& entry, Transform* content, GameObject* item);
};

}  // namespace qv

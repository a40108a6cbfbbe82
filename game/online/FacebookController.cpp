/*
 * Signs the player in to the social network, copies their name and picture into Modules, and
 * exchanges scores with the graph. Requests are asynchronous: a method sends one and its callback
 * continues the work, so state between the two lives in member flags. Posting takes two passes:
 * the first fetches the player's stored score, the second posts the better of that and the current
 * one. The same fetch handler also builds the friends' board and collects the scores to beat.
 */
#include "game/online/FacebookController.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/online/PageAchievement.h"
#include "game/online/PageSteps.h"
#include "game/online/ScoreClient.h"
#include "game/services/DebugLog.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

constexpr const char* kFirstNamePath = "/me?fields=first_name";
constexpr const char* kOwnPicturePath = "/me/picture?type=square&height=128&width=128";
constexpr const char* kFriendScoresPath = "/app/scores?fields=score,user.limit(30)";
constexpr int kAvatarSide = 128;

SocialNetwork* Sdk() {
    return SocialNetwork::Current();
}

std::string TextOf(const SocialJson& value) {
    // Ids and scores are accepted as text or as whole numbers, so "42" and 42 both give "42";
    // other kinds, a missing value included, give an empty string.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    return {};
}

const SocialJson& Member(const SocialJson& object, const char* key) {
    // Static because the result is a reference: a missing key must refer to something that
    // outlives the call. Being null, it can be passed to Member or TextOf again, so nested lookups
    // need no checks between them.
    static const SocialJson none;
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

std::string FirstWord(const std::string& name) {
    // Without a space, find returns npos and substr keeps the whole name; "Ann Lee" gives "Ann".
    return name.substr(0, name.find(' '));
}

Text* ChildText(Transform* row, const char* name) {
    Transform* t = row->Find(name);
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

}  // namespace

SocialSettings FacebookController::Settings(const FacebookController& c) {
    SocialSettings s;
    s.appId = c.appId;
    s.clientToken = c.clientToken;
    s.cookie = c.cookie;
    s.logging = c.logging;
    s.status = c.status;
    s.xfbml = c.xfbml;
    s.frictionlessRequests = c.frictionlessRequests;
    s.graphUrl = Modules::linkGraph;
    return s;
}

std::string FacebookController::AvatarAddress(const std::string& id) {
    return Modules::linkGraph + "/" + id + "/picture?g&width=128&height=128";
}

void FacebookController::Awake() {
    DontDestroyOnLoad(gameObject());
    if (SocialNetwork* sdk = Sdk()) {
        if (!sdk->IsInitialized()) {
            Ref<FacebookController> self(this);
            // Initialisation finishes later, so the login state is read inside the callback and
            // both the network and this component are checked again there.
            sdk->Init(Settings(*this), "en_US", [self] {
                SocialNetwork* s = Sdk();
                if (!s || !self) return;
                s->ActivateApp();
                self->DealWithFBMenus(s->IsLoggedIn());
            });
        } else {
            sdk->ActivateApp();
            SetInit();
        }
    }
    // Set even when there is no social network, so other code can still find this object.
    Modules::facebookController = gameObject();
}

void FacebookController::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) return;
    SocialNetwork* sdk = Sdk();
    if (!sdk) return;
    // Returning to the game gives an initialisation that has not completed another try; this path
    // only activates the app and requests no name or picture.
    if (!sdk->IsInitialized())
        sdk->Init(Settings(*this), "en_US", [] {
            if (SocialNetwork* s = Sdk()) s->ActivateApp();
        });
    else
        sdk->ActivateApp();
}

bool FacebookController::IsLoggedIn() const {
    SocialNetwork* sdk = Sdk();
    return sdk && sdk->IsLoggedIn();
}

void FacebookController::SetInit() {
    DealWithFBMenus(IsLoggedIn());
}

void FacebookController::DealWithFBMenus(bool isLoggedIn) {
    SocialNetwork* sdk = Sdk();
    if (!isLoggedIn || !sdk) return;
    Ref<FacebookController> self(this);
    // The name and picture answers are independent: either may fail or arrive first without
    // affecting the other. The id is stored at once, without waiting for them.
    sdk->API(kFirstNamePath, SocialNetwork::Method::GET, [self](const SocialGraphResult& r) {
        if (self) self->DisplayUsername(r);
    });
    sdk->API(kOwnPicturePath, SocialNetwork::Method::GET, [self](const SocialGraphResult& r) {
        if (self) self->DisplayProfilePic(r);
    });
    Modules::fbID = sdk->UserId();
}

void FacebookController::DisplayUsername(const SocialGraphResult& r) {
    if (!r.error.empty()) {
        DebugLog::Write(r.error);
        return;
    }
    const SocialJson& name = Member(r.json, "first_name");
    if (name.is_string()) Modules::fbName = name.get<std::string>();
}

void FacebookController::DisplayProfilePic(const SocialGraphResult& r) {
    if (!r.picture) return;
    std::shared_ptr<Sprite> sprite = ScoreClient::AvatarSprite(*r.picture);
    // A picture that gives no sprite leaves both the earlier avatar and its address in place, so
    // the two stay a pair.
    if (!sprite) return;
    Modules::fbMyAvatar = sprite;
    SocialNetwork* sdk = Sdk();
    Modules::fbLinkAvatar = AvatarAddress(sdk ? sdk->UserId() : Modules::fbID);
    DebugLog::Write(Modules::fbLinkAvatar);
}

void FacebookController::FBlogin() {
    SocialNetwork* sdk = Sdk();
    if (!sdk) return;
    Ref<FacebookController> self(this);
    sdk->LogInWithReadPermissions({"user_friends", "public_profile", "email"},
                                  [self](const SocialLoginResult& r) {
                                      if (self) self->LoginReadCallback(r);
                                  });
}

void FacebookController::LoginReadCallback(const SocialLoginResult& result) {
    SocialNetwork* sdk = Sdk();
    if (!result.error.empty()) {
        DebugLog::Write(result.error);
        return;
    }
    if (result.loggedIn) {
        DebugLog::Write("FB is logged in");
        // Publishing is asked for only after the read login succeeded. The bonus below does not
        // wait for that second answer.
        if (sdk) {
            Ref<FacebookController> self(this);
            sdk->LogInWithPublishPermissions({"publish_actions"},
                                             [self](const SocialLoginResult& r) {
                                                 if (self) self->LoginPublishCallback(r);
                                             });
        }
        // The saved "Yes" is what keeps the bonus from being paid at the next login: 500 coins
        // become 10500 once, then stay untouched by this branch.
        if (Modules::bonusFacebook == "No") {
            Modules::totalCoin += 10000;
            Modules::SaveCoin();
            // The coin total on screen is refreshed only while the achievement page is shown; the
            // saved total does not depend on it.
            if (page::IsShown(Modules::containAchievement.get()))
                if (GameObject* camera =
                        page::PageObject(Modules::containAchievement.get(), "MainCamera"))
                    if (auto* board = camera->GetComponent<PageAchievement>())
                        if (Text* coin = board->textCoin.get())
                            coin->text = std::to_string(Modules::totalCoin);
            Modules::bonusFacebook = "Yes";
            Modules::SaveBonusFacebook();
        }
    } else {
        DebugLog::Write("FB is not logged in");
    }
    // Reached after a login answer without an error, granted or not; DealWithFBMenus itself
    // returns when nobody is logged in.
    DealWithFBMenus(IsLoggedIn());
}

void FacebookController::LoginPublishCallback(const SocialLoginResult&) {}

// With true, this only starts the check: GetScores fetches the stored score, OnGetScore compares
// it and calls back with false, and that call posts. Calling it with false directly posts
// according to whatever oldScore and postNewScore hold from before.
void FacebookController::PostScore(bool check) {
    checkScore = check;
    if (check) {
        GetScores();
        return;
    }
    SocialNetwork* sdk = Sdk();
    if (!sdk) return;
    // The current score is rounded to a whole number, 1250.6 to 1251; when it is no improvement,
    // the stored score is sent again.
    const long score = postNewScore ? std::lrint(Modules::totalScore) : oldScore;
    HttpForm form;
    form.AddField("score", std::to_string(score));
    Ref<FacebookController> self(this);
    sdk->API(
        "/me/scores", SocialNetwork::Method::POST,
        [self](const SocialGraphResult& r) {
            if (self) self->OnPostScore(r);
        },
        form);
}

void FacebookController::OnPostScore(const SocialGraphResult& r) {
    DebugLog::Write("Post score " + r.rawText);
    // Means that an answer came, not that the score was accepted; r.error is not looked at.
    isPostDone = true;
}

void FacebookController::GetScores() {
    SocialNetwork* sdk = Sdk();
    if (!sdk) return;
    // The flag picks the player's own score or the friends' list, and OnGetScore reads it again to
    // interpret the answer, so it must not change while a request is under way.
    const std::string path = checkScore ? "/" + sdk->UserId() + "/scores" : kFriendScoresPath;
    Ref<FacebookController> self(this);
    sdk->API(path, SocialNetwork::Method::GET, [self](const SocialGraphResult& r) {
        if (self) self->OnGetScore(r);
    });
}

std::vector<SocialJson> FacebookController::DeserializeScores(const std::string& response) {
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // is no object, so the result is an empty list.
    SocialJson json = SocialJson::parse(response, nullptr, false);
    const SocialJson& data = Member(json, "data");
    if (!data.is_array()) return {};
    return std::vector<SocialJson>(data.begin(), data.end());
}

std::string FacebookController::GetPictureURL(const std::string& facebookID,
                                              std::optional<int> width, std::optional<int> height,
                                              const std::string& type) {
    std::string url = "/" + facebookID + "/picture";
    if (width || height || !type.empty()) {
        // The bare "g" opens the query so that every option can start with "&" in any combination:
        // id 42 with both sizes gives "/42/picture?g&width=128&height=128", and with no options
        // just "/42/picture".
        url += "?g";
        if (width) url += "&width=" + std::to_string(*width);
        if (height) url += "&height=" + std::to_string(*height);
        if (!type.empty()) url += "&type=" + type;
    }
    return url;
}

void FacebookController::OnGetScore(const SocialGraphResult& r) {
    const bool enemies = getEnemy && Modules::countryEnemy != 1 && !checkScore;
    // The three target lists run in parallel, one index per friend, so they are emptied together
    // before AddRow refills them.
    if (enemies) {
        Modules::fbNameEnemy = {};
        Modules::fbHighScore = {};
        Modules::fbAvatarEnemy = {};
    }
    scoresList = DeserializeScores(r.rawText);
    // A successful list fetch stores an empty error and so clears an earlier failure; a score
    // check leaves the board's error alone.
    if (!checkScore) boardError = r.error;

    if (panelGetInfo) Destroy(panelGetInfo.get());
    panelGetInfo = nullptr;
    GameObject* board = panelListFriend ? Instantiate(panelListFriend.get(), Vector3::zero(),
                                                      Quaternion::identity())
                                        : nullptr;
    panelGetInfo = board;
    Transform* content = board ? board->transform().Find("Content") : nullptr;
    Transform* item = content ? content->Find("Item") : nullptr;
    // Runs even without a panel or template row, because AddRow also collects the targets and the
    // player's stored score.
    for (size_t i = 0; i < scoresList.size(); ++i)
        AddRow(static_cast<int>(i), scoresList[i], content, item ? item->gameObject() : nullptr);
    // An empty list leaves no placeholder row behind.
    if (item && scoresList.empty()) item->gameObject()->SetActive(false);

    if (!checkScore) {
        isGetDone = true;
        // Cleared only after the rows are done, since AddRow reads it; targets must be requested
        // anew before each fetch that should collect them.
        getEnemy = false;
    } else {
        // Strictly greater counts as new: with 900 stored, 900 posts the old score and 901 the new
        // one. PostScore(false) then resets checkScore, which ends the check.
        postNewScore = static_cast<float>(oldScore) < Modules::totalScore;
        PostScore(false);
    }
}

void FacebookController::AddRow(int i, const SocialJson& entry, Transform* content,
                                GameObject* item) {
    const SocialJson& user = Member(entry, "user");
    const std::string name = FirstWord(TextOf(Member(user, "name")));
    const std::string id = TextOf(Member(user, "id"));
    const int score = Modules::IntParseFast(TextOf(Member(entry, "score")));
    // The player's own entry is on the board but is no score to beat.
    SocialNetwork* sdk = Sdk();
    const bool self = sdk && id == sdk->UserId();
    // Ties count as targets: at a total of 900, a friend with 900 is added and one with 899 is
    // not.
    if (getEnemy && Modules::countryEnemy != 1 && !checkScore && !self &&
        Modules::totalScore <= static_cast<float>(score)) {
        Modules::fbNameEnemy.push_back(name);
        Modules::fbHighScore.push_back(static_cast<float>(score));
        Modules::fbAvatarEnemy.push_back(AvatarAddress(id));
    }
    if (checkScore) oldScore = score;

    GameObject* row = nullptr;
    // The first entry fills the template itself and later ones clone it. The template's index is
    // even, so it is never tinted and its clones start with the plain background.
    if (item) row = i == 0 ? item : Instantiate(item, content);
    if (!row) return;
    row->SetActive(true);
    Transform* rt = &row->transform();
    if (i % 2 == 1)
        if (auto* background = row->GetComponent<UIImage>())
            background->color = Modules::colorListLine;
    if (Text* label = ChildText(rt, "Name")) label->text = name;
    if (Text* label = ChildText(rt, "Score")) label->text = std::to_string(score);
    if (Text* label = ChildText(rt, "Index")) label->text = std::to_string(i + 1);

    Transform* avatar = rt->Find("Avatar");
    // The picture arrives after the row is built, possibly once the board has been replaced, so
    // the callback holds a Ref and checks it before setting the sprite.
    Ref<UIImage> image = avatar ? avatar->gameObject()->GetComponent<UIImage>() : nullptr;
    if (!sdk || id.empty()) return;
    sdk->API(GetPictureURL(id, kAvatarSide, kAvatarSide), SocialNetwork::Method::GET,
             [image](const SocialGraphResult& r) {
                 if (!r.error.empty() || !r.picture || !image) return;
                 if (auto sprite = ScoreClient::AvatarSprite(*r.picture)) image->sprite = sprite;
             });
}

}  // namespace qv

/*
 * Shows the result of a run and fills four leaderboards from two sources, a score server and a
 * social-network service. CallStart resets the page and starts the posting and polling steps. The
 * score goes to the server first; statusPost then lets PostScoreWorld request the country and race
 * lists, while the world list also waits until its tab is opened. Server answers end in ShowBoard,
 * which swaps the tab's board or puts a note in its loading panel. The friends board takes its own
 * path, polled through the controller in fbController. The private flags keep the retry button,
 * the tabs and the polling steps in agreement.
 */
#include "game/online/PageAchievement.h"

#include "engine/core/Math.h"
#include "game/ui/PageMainGame.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/WindowEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "game/hero/HeroController.h"
#include "game/localization/AllLanguages.h"
#include "game/online/BoardNotice.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageSteps.h"
#include "game/online/RankedRows.h"
#include "game/online/VerifiedRows.h"
#include "game/online/ScoreClient.h"
#include "game/online/ServiceLinks.h"
#include "game/state/Modules.h"
#include "game/ui/EffectUpScore.h"
#include "server/protocol/ScoreProtocol.h"

namespace qv {

// What ShowBoard needs to know about one tab. The instance and avatars pointers lead to the page's
// own members, so writing through them replaces panelTopWorld or listAvatarWorld, for example, and
// the struct must not outlive the page.
struct PageAchievement::BoardSlots {
    GameObject* listTemplate;
    Ref<GameObject>* instance;
    Vector3 position;
    GameObject* container;
    GameObject* loading;
    std::vector<std::shared_ptr<Sprite>>* avatars;
    // Read by ShowBoard before it removes a board: true lets a list without rows clear the tab,
    // false keeps the old rows. A tab that has no board gets its note either way.
    bool loadingOnNoData;
};

namespace {

// Hands the value to the label's EffectUpScore if it has one; otherwise writes it at once as a
// whole number, so 1234.6 becomes 1235.
void CountUp(Text* label, float value) {
    if (!label) return;
    if (auto* effect = label->gameObject()->GetComponent<EffectUpScore>())
        effect->StartEffect(value);
    else
        label->text = std::to_string(Mathf::RoundToInt(value));
}

void Show(Text* label, long value) {
    if (label) label->text = std::to_string(value);
}

// The same character the player runs with, or none.
HeroController* CurrentHero() {
    // Empty references are skipped, and the first hero with the chosen id wins.
    for (const Ref<HeroController>& hero : Modules::listHeroUse)
        if (hero && hero->idHero == Modules::codeHeroUse) return hero.get();
    return nullptr;
}

}  // namespace

// The strings passed to Invoke, InvokeRepeating, CancelInvoke and RequestRewardedVideo on this
// page must match the names registered here, so renaming a step means changing both places.
void PageAchievement::RegisterMethods(MethodRegistry<PageAchievement>& r) {
    r.Add("CallStart", &PageAchievement::CallStart)
        .Add("DoubleCoins", &PageAchievement::DoubleCoins)
        .Add("ButtonLoginFacebook", &PageAchievement::ButtonLoginFacebook)
        .Add("ButtonTopFacebookClick", &PageAchievement::ButtonTopFacebookClick)
        .Add("ButtonTopCountryClick", &PageAchievement::ButtonTopCountryClick)
        .Add("ButtonTopWorldClick", &PageAchievement::ButtonTopWorldClick)
        .Add("ButtonTopMultiplayerClick", &PageAchievement::ButtonTopMultiplayerClick)
        .Add("ButtonPlayClick", &PageAchievement::ButtonPlayClick)
        .Add("ButtonGoHomeClick", &PageAchievement::ButtonGoHomeClick)
        .Add("ButtonShopClick", &PageAchievement::ButtonShopClick)
        .Add("CallReward", &PageAchievement::CallReward)
        .Add("BlinkDoubleCoin", &PageAchievement::BlinkDoubleCoin)
        .Add("PostScoreFacebook", &PageAchievement::PostScoreFacebook)
        .Add("GetScoreFacebook", &PageAchievement::GetScoreFacebook)
        .Add("GetBoardScoreFacebook", &PageAchievement::GetBoardScoreFacebook)
        .Add("PostScoreWorld", &PageAchievement::PostScoreWorld)
        .Add("ChangeAllLanguage", &PageAchievement::ChangeAllLanguage);
}

// Resets the page for a new visit. The order matters: showScorePlay is read before it is cleared,
// and the request flags are reset before PostScore and PostScoreWorld start to use them.
void PageAchievement::CallStart() {
    ChangeAllLanguage();
    // A blink still scheduled from an earlier call would run beside the new one and switch the
    // colours twice as often.
    CancelInvoke("BlinkDoubleCoin");

    const bool afterRun = Modules::showScorePlay;
    // After a run that scored 1200 the page shows 1200, even with a best score of 5000; opened
    // without a run just ended, it shows 5000.
    const float shownScore = afterRun ? Modules::scorePlayer : Modules::totalScore;
    const float shownCoins =
        static_cast<float>(afterRun ? Modules::coinPlayer : Modules::totalCoin);
    if (doubleCoin) {
        doubleCoin->interactable = afterRun;
        // Without a run there is nothing to double, so the button rests in the A colours rather
        // than in whichever blink phase it last had.
        if (!afterRun) {
            if (auto* image = doubleCoin->gameObject()->GetComponent<UIImage>())
                image->color = colorBlinkCoinA;
            if (auto* text = doubleCoin->gameObject()->GetComponentInChildren<Text>(true))
                text->color = colorBlinkTextA;
        }
    }
    if (afterRun) Invoke("BlinkDoubleCoin", 0);

    Show(textKey, Modules::totalKey);
    Show(textCoin, Modules::totalCoin);
    CountUp(textHighScore, shownScore);
    CountUp(textHighCoin, shownCoins);
    Show(fbScore, Mathf::RoundToInt(Modules::totalScore));

    // A new copy is made below, so the earlier one has to go or two characters would stand on the
    // same spot.
    if (mainCharacter) Destroy(mainCharacter.get());
    mainCharacter = nullptr;
    if (HeroController* hero = CurrentHero()) {
        // After a run the copy is made from the hero's modelIdelStun. Otherwise it is made from
        // the whole hero object, whose HeroController can then play the menu idle animation.
        const GameObject* model = afterRun ? hero->modelIdelStun.get() : hero->gameObject();
        if (GameObject* copy = Instantiate(model, pointShowHero, Quaternion::identity())) {
            mainCharacter = copy;
            if (Modules::containAchievement)
                copy->transform().SetParent(&Modules::containAchievement->transform(), true);
            copy->transform().SetLocalScale(scaleShowHero);
            copy->transform().SetEulerAngles({0, 180, 0});
            if (!afterRun)
                if (auto* shown = copy->GetComponent<HeroController>()) {
                    shown->SetupShowMenu(2);
                    shown->CallAniMenu(shown->aniIdleMenu, 1, true);
                }
        }
    }

    // The run's result is shown once: the next call finds false and shows the totals, unless the
    // flag has been set again by then.
    Modules::showScorePlay = false;

    // A board from an earlier visit stays in view while its new list is on the way; the loading
    // panel is for tabs that have no board yet.
    for (auto [instance, loading] : {std::pair{&panelTopCountry, panelLoadingC.get()},
                                     std::pair{&panelTopWorld, panelLoadingB.get()},
                                     std::pair{&panelTopMultiplayer, panelLoadingD.get()}}) {
        if (!*instance)
            ShowLoading(loading);
        else
            page::SetShown(loading, false);
    }

    if (!fbController) fbController = Modules::facebookController;
    // The old friends board and its flags are dealt with before the friends steps are scheduled,
    // since those steps poll the same controller.
    services::ClearBoardFlags(fbController);
    services::DestroyFriendsBoard(fbController);
    const bool loggedIn = services::IsLoggedIn(fbController);
    page::SetShown(panelFBLogin, !loggedIn);
    if (loggedIn)
        ShowLoading(panelLoadingA);
    else
        page::SetShown(panelLoadingA, false);
    Invoke("PostScoreFacebook", 0);
    Invoke("GetScoreFacebook", 0);
    // The page learns of a finished friends board by asking for it, once a second, until OnDisable
    // cancels the polling.
    InvokeRepeating("GetBoardScoreFacebook", 0, 1);

    // A true left from the last visit would let PostScoreWorld request the lists before the new
    // score has been posted.
    statusPost = false;
    postFailed_ = false;
    worldRequested_ = false;
    if (page::IsShown(Modules::containAchievement)) StartSequence(PostScore());
    Invoke("PostScoreWorld", 0);
}

// A panel with a BoardNotice handles its own loading state; one without it is made visible and
// told to start over.
void PageAchievement::ShowLoading(GameObject* panel) {
    if (!panel) return;
    if (auto* notice = panel->GetComponent<BoardNotice>()) return notice->ShowLoading();
    panel->SetActive(true);
    panel->SendMessage("CallStart");  // restarts its animated loading text
}

// Changes nothing when the panel is null or has no BoardNotice, so a plain loading panel goes on
// showing what it showed.
void PageAchievement::ShowFailed(GameObject* panel) {
    const int lang = Modules::indexLanguage;
    if (auto* notice = panel ? panel->GetComponent<BoardNotice>() : nullptr)
        notice->ShowFailed(AllLanguages::topNoServer[lang], AllLanguages::topRetry[lang]);
}

void PageAchievement::ShowEmpty(GameObject* panel, const std::string& text) {
    if (auto* notice = panel ? panel->GetComponent<BoardNotice>() : nullptr)
        notice->ShowEmpty(text);
}

// Without a post that went through the lists are never asked for: every tab still waiting
// says so and offers the retry.
void PageAchievement::ShowPostFailed() {
    // PostScoreWorld reads this and stops its polling; the retry button reads it and posts again.
    postFailed_ = true;
    for (auto [instance, loading] : {std::pair{&panelTopCountry, panelLoadingC.get()},
                                     std::pair{&panelTopWorld, panelLoadingB.get()},
                                     std::pair{&panelTopMultiplayer, panelLoadingD.get()}})
        if (!*instance) ShowFailed(loading);
}

// Restarts only the part that is stuck. If the score never arrived, the whole chain begins again
// with the post; if it did, the list requests are enough.
void PageAchievement::ButtonRetryClick() {
    page::ButtonSound();
    if (!page::IsShown(Modules::containAchievement)) return;
    for (auto [instance, loading] : {std::pair{&panelTopCountry, panelLoadingC.get()},
                                     std::pair{&panelTopWorld, panelLoadingB.get()},
                                     std::pair{&panelTopMultiplayer, panelLoadingD.get()}})
        if (!*instance) ShowLoading(loading);
    // The friends tab has its own service and its own failure, so it is restarted only when its
    // notice says it failed.
    if (auto* notice = panelLoadingA ? panelLoadingA->GetComponent<BoardNotice>() : nullptr;
        notice && notice->state() == BoardNotice::State::failed) {
        ShowLoading(panelLoadingA);
        services::ClearBoardFlags(fbController);
        // Steps still waiting for their next try are dropped first, so that each runs in a single
        // chain. GetBoardScoreFacebook needs no restart, as its repeating call is still active.
        CancelInvoke("PostScoreFacebook");
        CancelInvoke("GetScoreFacebook");
        Invoke("PostScoreFacebook", 0);
        Invoke("GetScoreFacebook", 0);
    }
    if (postFailed_ || !statusPost) {
        postFailed_ = false;
        statusPost = false;
        StartSequence(PostScore());
        CancelInvoke("PostScoreWorld");
        Invoke("PostScoreWorld", 0);
        // PostScoreWorld requests the lists itself once the new post has gone through; going on
        // here would ask for them too early.
        return;
    }
    StartSequence(GetScoreCountry());
    StartSequence(GetDataMultiplayer());
    // A world tab that was not opened in this visit is left for its first click.
    if (worldRequested_) StartBoardFetch(Board::World);
}

void PageAchievement::Update() {
    if (Input* input = Input::Current(); input && input->GetKeyDown(Key::Escape))
        ButtonGoHomeClick();
}

// Without a name this cancels all scheduled steps, the blink and the friends polling included.
// They start again with the next CallStart, not by the page merely becoming visible.
void PageAchievement::OnDisable() {
    CancelInvoke();
}

// --- score server ---

Sequence PageAchievement::PostScore() {
    // Success is reported through statusPost itself: if it is still false after the wait, the post
    // did not go through.
    co_await ScoreClient::PostScore(&statusPost);
    if (!statusPost) ShowPostFailed();
}

void PageAchievement::PostScoreWorld() {
    // Tries again each second until PostScore has an outcome. Success leads on to the lists, a
    // failure ends the polling.
    if (!statusPost) {
        if (postFailed_) return;  // the retry button starts again
        Invoke("PostScoreWorld", 1);
        return;
    }
    // The post can finish after the player has left the page; a hidden page requests no lists.
    if (!page::IsShown(Modules::containAchievement)) return;
    StartSequence(GetScoreCountry());
    StartSequence(GetDataMultiplayer());
    // The world tab was opened while the post was still under way, and its click left just this
    // flag behind.
    if (worldRequested_) StartBoardFetch(Board::World);
}

// Keeps a second world request from starting while one is open. The other boards are turned away,
// because their sequences are started directly.
void PageAchievement::StartBoardFetch(Board board) {
    if (board != Board::World || worldFetching_) return;
    worldFetching_ = true;
    StartSequence(GetScore());
}

Sequence PageAchievement::GetScore() {
    std::string answer, error;
    co_await ScoreClient::Request(Modules::linkGet, ScoreClient::ListForm(), Modules::requestTime,
                                  Modules::maxTime, &answer, &error);
    // Cleared whatever the answer holds, so that a retry after a failure can send a new request.
    worldFetching_ = false;
    ShowBoard(Board::World, answer, error);
}

Sequence PageAchievement::GetScoreCountry() {
    std::string answer, error;
    co_await ScoreClient::Request(Modules::linkGetCountry, ScoreClient::CountryListForm(),
                                  Modules::requestTime, Modules::maxTime, &answer, &error);
    ShowBoard(Board::Country, answer, error);
}

Sequence PageAchievement::GetDataMultiplayer() {
    std::string answer, error;
    co_await ScoreClient::Request(Modules::linkGetDataMultiplayer, ScoreClient::ListForm(),
                                  Modules::requestTime, Modules::maxTime, &answer, &error);
    ShowBoard(Board::Race, answer, error);
}

// Collects the members that belong to one tab, so ShowBoard can treat the three server boards
// alike. A value outside the enumerators gets the race slots.
PageAchievement::BoardSlots PageAchievement::Slots(Board board) {
    switch (board) {
        case Board::Country:
            return {listTempCountry,
                    &panelTopCountry,
                    pointListCountry,
                    parentListCountry,
                    panelLoadingC,
                    &listAvatarCountry,
                    true};
        case Board::World:
            return {listTempWorld,
                    &panelTopWorld,
                    pointListWorld,
                    parentListWorld,
                    panelLoadingB,
                    &listAvatarWorld,
                    true};
        case Board::Race:
        default:
            return {listTempMultiplayer,
                    &panelTopMultiplayer,
                    pointListMultiplayer,
                    parentListMultiplayer,
                    panelLoadingD,
                    &listAvatarMultiPlayer,
                    false};
    }
}

// Reads the rows first and touches the old board only when it is known what replaces it: a new
// board, or a note in the loading panel.
bool PageAchievement::ShowBoard(Board board, const std::string& answer, const std::string& error) {
    BoardSlots s = Slots(board);
    const std::vector<protocol::RankedRow> rows = ScoreClient::ReadList(answer);
    if (rows.empty()) {
        // A failed race list keeps the last race board.
        if (!s.loadingOnNoData && *s.instance) return false;
        // The old rows are removed so that they do not stay on screen together with the note.
        if (*s.instance) Destroy(s.instance->get());
        *s.instance = nullptr;
        const int lang = Modules::indexLanguage;
        // The error is tested first, because a failed request has no rows either and would
        // otherwise read as a list without scores. The missing country comes next, so that the
        // player learns the actual reason.
        if (!error.empty())
            ShowFailed(s.loading);
        else if (board == Board::Country && ScoreClient::CountryCode() == protocol::kNull)
            ShowEmpty(s.loading, AllLanguages::topNoCountry[lang]);
        else
            ShowEmpty(s.loading, AllLanguages::topNoScores[lang]);
        return false;
    }
    // Tested before the old board is destroyed, so a missing template leaves that board in view.
    if (!s.listTemplate) return false;
    *s.avatars = {};
    if (*s.instance) Destroy(s.instance->get());
    GameObject* instance = Instantiate(s.listTemplate, Vector3::zero(), Quaternion::identity());
    if (!instance) return false;
    *s.instance = instance;
    // Stays empty when the page is hidden, and then no picture sequences are started. Otherwise
    // the board is captured along with the page, since a slot number alone does not tell which
    // avatar list it belongs to.
    AvatarLoad load;
    if (page::IsShown(Modules::containAchievement))
        load = [this, board](const std::string& url, int slot, UIImage* image) {
            switch (board) {
                case Board::Country:
                    StartSequence(LoadImageCountry(url, slot, image));
                    break;
                case Board::World:
                    StartSequence(LoadImageWorld(url, slot, image));
                    break;
                case Board::Race:
                    StartSequence(LoadImageMultiplayer(url, slot, image));
                    break;
            }
        };
    FillRankedRows(instance, rows, *s.avatars, load);
    // Country and world rows are marked in a sequence of their own, so the board is in place
    // without waiting for it. Race rows get no such marking.
    if (board != Board::Race) StartSequence(VerifiedRows::Mark(instance, rows));
    instance->transform().SetLocalPosition(s.position);
    if (s.container) instance->transform().SetParent(&s.container->transform(), false);
    page::SetShown(s.loading, false);
    return true;
}

// Loads the picture of one row and keeps it in listAvatarCountry, whose shared ownership holds the
// sprite for as long as the entry stands.
Sequence PageAchievement::LoadImageCountry(std::string url, int index, Ref<UIImage> image) {
    std::shared_ptr<Sprite> picture;
    co_await ScoreClient::LoadAvatar(url, image, &picture);
    // ShowBoard can empty or refill the list during the wait, so the slot is compared with the
    // present size: slot 7 is dropped if the list now has 5 entries.
    if (picture && index < static_cast<int>(listAvatarCountry.size()))
        listAvatarCountry[index] = picture;
}

Sequence PageAchievement::LoadImageWorld(std::string url, int index, Ref<UIImage> image) {
    std::shared_ptr<Sprite> picture;
    co_await ScoreClient::LoadAvatar(url, image, &picture);
    // Checked after the wait, as for the country rows: the world list may have been replaced
    // meanwhile.
    if (picture && index < static_cast<int>(listAvatarWorld.size()))
        listAvatarWorld[index] = picture;
}

Sequence PageAchievement::LoadImageMultiplayer(std::string url, int index, Ref<UIImage> image) {
    std::shared_ptr<Sprite> picture;
    co_await ScoreClient::LoadAvatar(url, image, &picture);
    if (picture && index < static_cast<int>(listAvatarMultiPlayer.size()))
        listAvatarMultiPlayer[index] = picture;
}

// --- friends tab ---

void PageAchievement::PostScoreFacebook() {
    // Login can happen while the page is already open, so the step comes back every second until
    // it does. Name and avatar are filled in after that.
    if (!services::IsLoggedIn(fbController)) {
        Invoke("PostScoreFacebook", 1);
        return;
    }
    if (fbAvatar) fbAvatar->sprite = Modules::fbMyAvatar;
    if (fbName) fbName->text = Modules::fbName;
    Show(fbScore, Mathf::RoundToInt(Modules::totalScore));
    if (fbIndex) fbIndex->text = "1";
    services::PostScore(fbController, true);
}

void PageAchievement::GetScoreFacebook() {
    // The friends' scores are requested after the player's own post is done, so that the list can
    // include the new score.
    if (!services::IsPostDone(fbController)) {
        Invoke("GetScoreFacebook", 1);
        return;
    }
    services::GetScores(fbController, false, false);
}

// A tick without a board ends at once. When there is one, it moves into the friends tab, and the
// loading panel gives way to it or turns into a note.
void PageAchievement::GetBoardScoreFacebook() {
    GameObject* board = services::TakeFriendsBoard(fbController);
    if (!board) return;
    board->transform().SetLocalPosition(pointListFriend);
    if (parentListFriend) board->transform().SetParent(&parentListFriend->transform(), false);
    page::SetShown(panelFBLogin, false);
    // Looked at before the row count, for a failed request with 0 rows has to offer the retry
    // instead of reporting an empty list.
    const std::string error = services::FriendsBoardError(fbController);
    if (!error.empty())
        ShowFailed(panelLoadingA);
    else if (services::FriendsBoardRows(fbController) == 0)
        ShowEmpty(panelLoadingA, AllLanguages::topNoScores[Modules::indexLanguage]);
    else
        page::SetShown(panelLoadingA, false);
}

void PageAchievement::ButtonLoginFacebook() {
    page::ButtonSound();
    services::Login(fbController);
}

// --- double coins ---

void PageAchievement::DoubleCoins() {
    Modules::itemBonusViewAds = "DoubleCoins";
    services::RequestRewardedVideo(this, "CallReward");
}

void PageAchievement::CallReward(bool obj) {
    // The video can end after the page was closed; the bonus is paid only while the page is on
    // show.
    if (!obj || !page::IsShown(Modules::containAchievement)) return;
    // Paid once per run: the offer is closed from here on.
    if (doubleCoin && !doubleCoin->interactable) return;
    // With 150 coins from the run, the balance grows by another 150 and the run's counter climbs
    // to 300.
    Modules::totalCoin += Modules::coinPlayer;
    Modules::SaveCoin();
    Show(textCoin, Modules::totalCoin);
    CountUp(textHighCoin, 2.0f * static_cast<float>(Modules::coinPlayer));
    if (doubleCoin) {
        if (auto* image = doubleCoin->gameObject()->GetComponent<UIImage>())
            image->color = colorBlinkCoinA;
        if (auto* text = doubleCoin->gameObject()->GetComponentInChildren<Text>(true))
            text->color = colorBlinkTextA;
        // Also serves as the record that the bonus was paid: the check at the top turns a second
        // result away.
        doubleCoin->interactable = false;
    }
    // Otherwise the next tick would recolour the button that has just been put to rest.
    CancelInvoke("BlinkDoubleCoin");
}

void PageAchievement::BlinkDoubleCoin() {
    if (!doubleCoin) return;
    auto* image = doubleCoin->gameObject()->GetComponent<UIImage>();
    auto* text = doubleCoin->gameObject()->GetComponentInChildren<Text>(true);
    // The image's present colour is the only memory of the phase, and the text follows it. Without
    // an image the text stays in its A colour.
    const bool toB = image && image->color == colorBlinkCoinA;
    if (image) image->color = toB ? colorBlinkCoinB : colorBlinkCoinA;
    if (text) text->color = toB ? colorBlinkTextB : colorBlinkTextA;
    // Schedules itself again, so a full change from A to B and back takes one second.
    Invoke("BlinkDoubleCoin", 0.5f);
}

// --- tabs ---
// Each tab shows its own board and hides the three others, the world tab
// included, so boards never lie over each other.

namespace {
void ShowTab(GameObject* shown, std::initializer_list<GameObject*> hidden) {
    page::ButtonSound();
    for (GameObject* other : hidden) page::SetShown(other, false);
    page::SetShown(shown, true);
}
}  // namespace

void PageAchievement::ButtonTopFacebookClick() {
    ShowTab(parentListFriend, {parentListCountry, parentListWorld, parentListMultiplayer});
}

void PageAchievement::ButtonTopCountryClick() {
    ShowTab(parentListCountry, {parentListFriend, parentListWorld, parentListMultiplayer});
}

void PageAchievement::ButtonTopWorldClick() {
    ShowTab(parentListWorld, {parentListFriend, parentListCountry, parentListMultiplayer});
    // The world list is fetched when its tab is first opened in a visit.
    if (worldRequested_) return;
    worldRequested_ = true;
    // Before the score is posted the request would be too early; PostScoreWorld then finds
    // worldRequested_ set and starts the fetch.
    if (statusPost) StartBoardFetch(Board::World);
}

void PageAchievement::ButtonTopMultiplayerClick() {
    ShowTab(parentListMultiplayer, {parentListFriend, parentListCountry, parentListWorld});
}

// --- leaving ---

namespace {
// The main page's controller sits on a child of "CamContent" (its camera).
GameObject* MainPageObject() {
    GameObject* content = page::PageObject(Modules::containMainGame, "CamContent");
    PageMainGame* page = content ? content->GetComponentInChildren<PageMainGame>(true) : nullptr;
    // Falls back to "CamContent" itself when no PageMainGame is found beneath it, and to null when
    // that object is missing too.
    return page ? page->gameObject() : content;
}
}  // namespace

void PageAchievement::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    // Set before the main page gets its message, so that it is already in place when the page
    // reacts.
    Modules::autoTapPlay = true;
    page::SetShown(Modules::containMainGame, true);
    page::SetShown(Modules::containAchievement, false);
    // A finished game has to be reset before it can be played again; in other states the main page
    // is just told to check for the tap.
    if (GameObject* mainPage = MainPageObject())
        mainPage->SendMessage(Modules::statusGame == StatusGame::over ? "ResetGame"
                                                                      : "CheckTapNow");
}

void PageAchievement::ButtonGoHomeClick() {
    page::ButtonSound();
    page::SetShown(Modules::containMainGame, true);
    page::SetShown(Modules::containAchievement, false);
    // Going home resets a finished game too, but sends no message otherwise, so a game that is not
    // over stays as it is.
    if (Modules::statusGame == StatusGame::over)
        if (GameObject* mainPage = MainPageObject()) mainPage->SendMessage("ResetGame");
}

void PageAchievement::ButtonShopClick() {
    page::ButtonSound();
    page::SetShown(Modules::containShopItem, true);
    page::SetShown(Modules::containAchievement, false);
    // Sent after the shop is shown, so that its start runs on a visible page.
    if (GameObject* shop = page::PageObject(Modules::containShopItem, "MainCamera"))
        shop->SendMessage("CallStart");
}

// --- labels ---

void PageAchievement::ChangeAllLanguage() {
    // Used unchecked as an index into the text tables, so it must be a valid language index before
    // this is called.
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textPlay, AllLanguages::menuPlay[lang]);
    LabelFonts::SetFontA(textScore, AllLanguages::topScore[lang]);
    LabelFonts::SetFontA(textDoubleCoin, AllLanguages::topDoubleCoin[lang]);
    LabelFonts::SetFontA(textNoName, AllLanguages::topNoName[lang]);
    for (Text* t : {textTopFriendA.get(), textTopFriendB.get(), textTopFriendC.get()})
        LabelFonts::SetFontA(t, AllLanguages::topTopFriend[lang]);
    for (Text* t : {textTopCountryA.get(), textTopCountryB.get(), textTopCountryC.get()})
        LabelFonts::SetFontA(t, AllLanguages::topTopCountry[lang]);
    for (Text* t : {textTopWorldA.get(), textTopWorldB.get(), textTopWorldC.get()})
        LabelFonts::SetFontA(t, AllLanguages::topTopWorld[lang]);
    for (Text* t :
         {textTopMultiplayerA.get(), textTopMultiplayerB.get(), textTopMultiplayerC.get()})
        LabelFonts::SetFontA(t, AllLanguages::topTopMultiplayer[lang]);
    for (Text* t : {textLoadingA.get(), textLoadingB.get(), textLoadingC.get(), textLoadingD.get()})
        LabelFonts::SetFontA(t, AllLanguages::topLoading[lang]);
    LabelFonts::SetFontA(textLoginFB, AllLanguages::topLoginFacebook[lang]);
    // The number stands between two translated halves; the spaces around it are added here, so the
    // halves need none of their own.
    LabelFonts::SetFontA(textNoteBonus, AllLanguages::topNoteGetStart[lang] + " 10000 " +
                                            AllLanguages::topNoteGetEnd[lang]);
}

}  // namespace qv

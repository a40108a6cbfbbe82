/*
 * Declares the page's widgets, the boards now on show with their pictures, and the state of its
 * server requests. CallStart has to run at each opening, since it resets that state and starts the
 * steps that OnDisable cancels. The sequences wait for server answers and pass lists on to
 * ShowBoard, which fills the panelTop references; an empty reference there marks a tab that is
 * still waiting or has nothing to show.
 */
#pragma once
// The leaderboard page: the run's result (or the best score), the offer to
// double the run's coins, the chosen character, and four boards on tabs:
// friends, the player's country, the world and races. Lives on the page's
// child "MainCamera".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qv {

class Button;
class GameObject;
class Text;
class UIImage;
struct Sprite;

class PageAchievement : public Component {
    QV_COMPONENT(PageAchievement)
public:
    Ref<Text> textKey, textCoin;
    Ref<Text> textHighScore, textHighCoin;  // carry an EffectUpScore
    Vector3 pointShowHero{0, 0, 0};
    Vector3 scaleShowHero{1, 1, 1};
    // The copy made by the last CallStart; the next call destroys it.
    Ref<GameObject> mainCharacter;
    Ref<UIImage> fbAvatar;
    Ref<Text> fbName, fbScore, fbIndex;
    // Its interactable flag doubles as the state of the offer: true after a run, false once the
    // bonus is paid.
    Ref<Button> doubleCoin;
    // The A colours are the resting state, and BlinkDoubleCoin compares the image with this one to
    // choose the next phase.
    Color colorBlinkCoinA{1.0f, 0.58f, 0.10f, 1};
    Color colorBlinkCoinB{1.0f, 0.84f, 0.20f, 1};
    Color colorBlinkTextA{1, 1, 1, 1};
    Color colorBlinkTextB{0.45f, 0.22f, 0.0f, 1};
    // Sources that ShowBoard copies for each new list. Friends have none here, because their board
    // comes ready-made from the controller.
    Ref<GameObject> listTempCountry, listTempWorld, listTempMultiplayer;
    // The containers that the tab buttons show and hide. Boards are attached beneath them, so a
    // board can be replaced while its tab is hidden.
    Ref<GameObject> parentListFriend, parentListCountry, parentListWorld, parentListMultiplayer;
    Vector3 pointListFriend, pointListCountry, pointListWorld, pointListMultiplayer;
    // Boards built from the last lists. Loading, failure and retry code tests these for null to
    // find the tabs without a board.
    Ref<GameObject> panelTopCountry, panelTopWorld, panelTopMultiplayer;
    Ref<GameObject> panelFBLogin;
    // The letters do not follow the order of the tabs: A is friends, B world, C country and D
    // races.
    Ref<GameObject> panelLoadingA, panelLoadingB, panelLoadingC, panelLoadingD;
    // Pictures by row slot. ShowBoard clears a list before it fills a new board, so a picture that
    // arrives late must check its slot against the present size.
    std::vector<std::shared_ptr<Sprite>> listAvatarCountry, listAvatarWorld, listAvatarMultiPlayer;
    // Taken from Modules::facebookController at the first CallStart that finds it empty.
    Ref<GameObject> fbController;
    // True once this visit's score has reached the server; the lists are held back until then.
    bool statusPost = false;
    Ref<Text> textPlay, textScore, textDoubleCoin, textNoName;
    Ref<Text> textTopFriendA, textTopFriendB, textTopFriendC;
    Ref<Text> textTopCountryA, textTopCountryB, textTopCountryC;
    Ref<Text> textTopWorldA, textTopWorldB, textTopWorldC;
    Ref<Text> textTopMultiplayerA, textTopMultiplayerB, textTopMultiplayerC;
    Ref<Text> textLoginFB, textNoteBonus;
    Ref<Text> textLoadingA, textLoadingB, textLoadingC, textLoadingD;

    // The private request flags are left out, so they are not visible to whatever visits the
    // page's fields.
    template <class V>
    void Reflect(V& v) {
        v("textKey", textKey)("textCoin", textCoin)("textHighScore", textHighScore)(
            "textHighCoin", textHighCoin)("pointShowHero", pointShowHero)(
            "scaleShowHero", scaleShowHero)("mainCharacter", mainCharacter)("fbAvatar", fbAvatar)(
            "fbName", fbName)("fbScore", fbScore)("fbIndex", fbIndex)("doubleCoin", doubleCoin)(
            "colorBlinkCoinA", colorBlinkCoinA)("colorBlinkCoinB", colorBlinkCoinB)(
            "colorBlinkTextA", colorBlinkTextA)("colorBlinkTextB", colorBlinkTextB);
        v("listTempCountry", listTempCountry)("listTempWorld", listTempWorld)(
            "listTempMultiplayer", listTempMultiplayer)("parentListFriend", parentListFriend)(
            "parentListCountry", parentListCountry)("parentListWorld", parentListWorld)(
            "parentListMultiplayer", parentListMultiplayer)("pointListFriend", pointListFriend)(
            "pointListCountry", pointListCountry)("pointListWorld", pointListWorld)(
            "pointListMultiplayer", pointListMultiplayer)("panelTopCountry", panelTopCountry)(
            "panelTopWorld", panelTopWorld)("panelTopMultiplayer", panelTopMultiplayer)(
            "panelFBLogin", panelFBLogin)("panelLoadingA", panelLoadingA)(
            "panelLoadingB", panelLoadingB)("panelLoadingC", panelLoadingC)(
            "panelLoadingD", panelLoadingD)("fbController", fbController)("statusPost", statusPost);
        v("textPlay", textPlay)("textScore", textScore)("textDoubleCoin", textDoubleCoin)(
            "textNoName", textNoName)("textTopFriendA", textTopFriendA)(
            "textTopFriendB", textTopFriendB)("textTopFriendC", textTopFriendC)(
            "textTopCountryA", textTopCountryA)("textTopCountryB", textTopCountryB)(
            "textTopCountryC", textTopCountryC)("textTopWorldA", textTopWorldA)(
            "textTopWorldB", textTopWorldB)("textTopWorldC", textTopWorldC)(
            "textTopMultiplayerA", textTopMultiplayerA)("textTopMultiplayerB", textTopMultiplayerB)(
            "textTopMultiplayerC", textTopMultiplayerC)("textLoginFB", textLoginFB)(
            "textNoteBonus", textNoteBonus)("textLoadingA", textLoadingA)(
            "textLoadingB", textLoadingB)("textLoadingC", textLoadingC)("textLoadingD",
                                                                        textLoadingD);
    }
    static void RegisterMethods(MethodRegistry<PageAchievement>& r);

    void CallStart();
    void Update() override;
    void OnDisable() override;

    // Buttons.
    void DoubleCoins();
    void ButtonLoginFacebook();
    void ButtonTopFacebookClick();
    void ButtonTopCountryClick();
    void ButtonTopWorldClick();
    void ButtonTopMultiplayerClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonShopClick();
    // Result of the rewarded advertisement: true once it was watched to its end.
    void CallReward(bool obj);

    // Steps scheduled by name.
    void BlinkDoubleCoin();
    void PostScoreFacebook();
    void GetScoreFacebook();
    void GetBoardScoreFacebook();
    void PostScoreWorld();

    // Score-server sequences.
    Sequence PostScore();
    Sequence GetScore();
    Sequence GetScoreCountry();
    Sequence GetDataMultiplayer();
    // The url and image are taken by value because the sequence goes on after the caller's own
    // variables are gone; the index is the row's slot in the avatar list.
    Sequence LoadImageCountry(std::string url, int index, Ref<UIImage> image);
    Sequence LoadImageWorld(std::string url, int index, Ref<UIImage> image);
    Sequence LoadImageMultiplayer(std::string url, int index, Ref<UIImage> image);

    void ChangeAllLanguage();

    // Builds a board from a list answer; false when the answer held no list.
    enum class Board { Country, World, Race };
    // An empty answer shows the tab's empty note, a failed request (`error`) its retry.
    bool ShowBoard(Board board, const std::string& answer, const std::string& error = "");
    // Posts the score again and asks every tab without a board once more.
    void ButtonRetryClick();

private:
    struct BoardSlots;
    BoardSlots Slots(Board board);
    void ShowLoading(GameObject* panel);
    void ShowFailed(GameObject* panel);
    void ShowEmpty(GameObject* panel, const std::string& text);
    void ShowPostFailed();
    // Accepts only Board::World and ignores a call while a world request is still open.
    void StartBoardFetch(Board board);
    // Tells a failed post from one still under way, as statusPost is false in both cases.
    bool postFailed_ = false;
    // Set by the first click on the world tab and cleared by CallStart, so an unopened tab costs
    // no request.
    bool worldRequested_ = false;
    // True from the start of a world request until its answer arrives.
    bool worldFetching_ = false;
};

}  // namespace qv

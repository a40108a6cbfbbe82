/*
 * Declares the browser component and the small component that sits on each room row.
 * MessageNetwork hears the outcome of its requests as a RoomListener, while a ButtonRoom knows
 * just its room's name and the box to notify. Most references are filled through Reflect and may
 * be null, so the code tests them before use. Timers and messages find methods by the names given
 * to RegisterMethods.
 */
#pragma once
// The room browser: lists open rooms, makes or joins rooms by name, and shows
// the race board of the best racers on its second tab.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/race/RoomLink.h"

namespace qv {

class InputField;
class Text;
class UIImage;
struct Sprite;

class MessageNetwork : public Component, public RoomListener {
    QV_COMPONENT(MessageNetwork)
public:
    // Upper limit of rows per rebuild; further rooms are left out.
    static constexpr int kMaxRows = 10;
    static constexpr float kRefreshSeconds = 3;
    static constexpr float kQuickSeconds = 1;

    Ref<InputField> inputNamePlay, inputNameRoom;
    // Read from the placeholders in CallStart and put back after a refusal has been shown.
    Color originColorPlay, originColorRoom;
    Ref<GameObject> contentFullA, loadingTextA, contentListRoom;
    Ref<GameObject> quickMessageBox;
    Ref<Text> textContentMessage;
    Ref<GameObject> panelNetwork, panelRanking;
    Ref<GameObject> contentFullB, loadingTextB;
    // Template of the board: ShowRanking copies it and keeps the copy in panelTopMultiPlayer,
    // which is destroyed when the next board is built.
    Ref<GameObject> listTempMultiPlayer;
    Vector3 pointListMultiPlayer;
    Ref<GameObject> panelTopMultiPlayer;
    // Keeps the loaded pictures by row slot; emptied for each new board, so a late load must check
    // its index.
    std::vector<std::shared_ptr<Sprite>> listAvatarMultiPlayer;
    // Cleared before each score post and polled by PostDataMultiplayer; the list is not fetched
    // until it is true.
    bool statusPost = false;
    Ref<GameObject> roomBox;  // opened once this player is in a room
    bool isClose = false;     // closed since its last start: a room arriving now is left
    // Labels that follow the language.
    Ref<Text> textTitle, textTabRooms, textTabRanking, textButCreate, textButRandom,
        textPlaceholderPlay, textPlaceholderRoom;

    // isClose and listAvatarMultiPlayer are left out: both are state of the running box.
    template <class V>
    void Reflect(V& v) {
        v("inputNamePlay", inputNamePlay)("inputNameRoom", inputNameRoom)(
            "originColorPlay", originColorPlay)("originColorRoom", originColorRoom)(
            "contentFullA", contentFullA)("loadingTextA", loadingTextA)(
            "contentListRoom", contentListRoom)("quickMessageBox", quickMessageBox)(
            "textContentMessage", textContentMessage)("panelNetwork", panelNetwork)(
            "panelRanking", panelRanking)("contentFullB", contentFullB)(
            "loadingTextB", loadingTextB)("listTempMultiPlayer", listTempMultiPlayer)(
            "pointListMultiPlayer", pointListMultiPlayer)(
            "panelTopMultiPlayer", panelTopMultiPlayer)("statusPost", statusPost)(
            "roomBox", roomBox)("textTitle", textTitle)("textTabRooms", textTabRooms)(
            "textTabRanking", textTabRanking)("textButCreate", textButCreate)(
            "textButRandom", textButRandom)("textPlaceholderPlay", textPlaceholderPlay)(
            "textPlaceholderRoom", textPlaceholderRoom);
    }
    static void RegisterMethods(MethodRegistry<MessageNetwork>& r);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnRandomJoinFailed() override;
    void OnJoinRoomFailed() override;
    void OnCreateRoomFailed() override;
    void OnJoinedRoom() override;

    void CallStart();
    void UpdateRooms();
    void ButtonCreateRoom();
    void ButtonJoinRandom();
    void ButtonJoinSelect(const std::string& nameRoom);
    void ButtonCloseBox();
    void ButtonNetwork();
    void ButtonRanking();
    void ShowQuickMessage(const std::string& text, float seconds);
    void HideQuickMessage();
    void ReturnColorPlay();
    void ReturnColorRoom();
    bool CheckAndSavePlay();
    bool CheckAndSaveRoom();
    void StartLoadRanking();
    void PostDataMultiplayer();

    Sequence PostScore();
    Sequence GetDataMultiplayer();
    // The url and the avatar are taken by value because a coroutine keeps its own copies; a
    // reference could dangle once the caller has returned.
    Sequence LoadImageMultiplayer(std::string url, int index, Ref<UIImage> avatar);

    // The board of a race list answer; false (board unchanged) for no rows.
    bool ShowRanking(const std::string& answer);

private:
    // The restore argument is the registered name of the method that resets the placeholder's
    // colour.
    bool CheckAndSave(InputField* input, std::string& value, const char* restore);
    void Listen(bool on);
    // False from CallStart until the first refresh with a connection.
    bool shownOnce_ = false;
    // Not owned. It may point to a link that is gone, so it is compared with the shared link
    // before it is used.
    RoomLink* listeningTo_ = nullptr;
};

// Carries one row's room name to the browser when the row is pressed; UpdateRooms fills both
// fields on every copy.
class ButtonRoom : public Component {
    QV_COMPONENT(ButtonRoom)
public:
    std::string nameRoom = "Room1";
    Ref<GameObject> networkManagerBox;

    template <class V>
    void Reflect(V& v) {
        v("nameRoom", nameRoom)("networkManagerBox", networkManagerBox);
    }
    static void RegisterMethods(MethodRegistry<ButtonRoom>& r) {
        r.Add("ClickButton", &ButtonRoom::ClickButton);
    }
    void ClickButton();
};

}  // namespace qv

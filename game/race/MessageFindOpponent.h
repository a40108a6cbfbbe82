#pragma once
// The online button's box: connects, joins any open room or makes one, waits
// for a second player, swaps avatars and counts 3, 2, 1, 0 before the race.
// After 10 s alone it offers a race against a bot of our own, and its "Rooms"
// button opens the room browser.
#include <string>

#include "engine/core/Component.h"
#include "game/race/RoomLink.h"

namespace qv {

class Text;
class UIImage;

class MessageFindOpponent : public Component, public RoomListener {
    QV_COMPONENT(MessageFindOpponent)
public:
    static constexpr float kBotOfferSeconds = 10;

    Ref<UIImage> myAvatar, enemyAvatar;
    Ref<GameObject> iconLoading;
    Ref<GameObject> numLoading;
    bool randomRoom = false;
    int countTime = 3;
    bool isClose = false;
    // Our own additions: the bot offer and the way to the room browser.
    Ref<Text> textTitle, textWaiting, textButtonBot, textButtonRooms;
    Ref<GameObject> buttonRaceBot, buttonRooms;
    Ref<GameObject> networkBox;
    float timeWaited = 0;
    bool botStarted = false;

    template <class V>
    void Reflect(V& v) {
        v("myAvatar", myAvatar)("enemyAvatar", enemyAvatar)("iconLoading", iconLoading)(
            "numLoading", numLoading)("randomRoom", randomRoom)("countTime", countTime)(
            "isClose", isClose)("textTitle", textTitle)("textWaiting", textWaiting)(
            "textButtonBot", textButtonBot)("textButtonRooms", textButtonRooms)(
            "buttonRaceBot", buttonRaceBot)("buttonRooms", buttonRooms)("networkBox", networkBox);
    }
    static void RegisterMethods(MethodRegistry<MessageFindOpponent>& r);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void CallStart();
    void CheckRooms();
    void RunCountTime();
    void UpdateAvatarEnemy();
    void ButtonCloseBox();
    void ButtonRaceBot();
    void ButtonRooms();
    void OnRandomJoinFailed() override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed() override;
    void OnCreateRoomFailed() override;
    void OnRoomCall(const RoomCall& call) override;
    void OnLeftRoom() override;
    void OnOtherPlayerLeft() override;
    void OnDisconnected() override;

private:
    void ShowCount();
    bool Searching() const;
    void BackToWaiting();
    void SecondPlayerNow();
    void SayStatus();
    void Listen(bool on);
    static constexpr int kReconnectChecks = 5;
    RoomLink* listeningTo_ = nullptr;
    int checksOffline_ = 0;
    // What the status line tells beyond the plain wait.
    bool opponentLeft_ = false;
    bool wasConnected_ = false;
    bool failed_ = false;  // the last connection failed or broke
    std::string lostReason_;
};

}  // namespace qv

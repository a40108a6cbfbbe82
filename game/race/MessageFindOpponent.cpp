/*
 * Runs the box that looks for a race opponent. CheckRooms calls itself again each second through
 * Invoke: it asks the room link for a match, retries a lost connection and, once two players are
 * in the room, hands over to RunCountTime, which counts down and starts the game. Room link events
 * either bring the next check forward or return the box to waiting. Just one chain of checks or
 * counts may be pending at a time, so the code cancels the old one before it starts another.
 */
#include "game/race/MessageFindOpponent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageSteps.h"
#include "game/race/MessageNetwork.h"
#include "game/race/NetworkMagnager.h"
#include "game/race/RaceBot.h"
#include "game/state/Modules.h"
#include "game/ui/MessageBox.h"

namespace qv {

// Invoke and CancelInvoke find CheckRooms and RunCountTime by these strings, so a renamed method
// needs the same change here and at those calls.
void MessageFindOpponent::RegisterMethods(MethodRegistry<MessageFindOpponent>& r) {
    r.Add("CallStart", &MessageFindOpponent::CallStart)
        .Add("CheckRooms", &MessageFindOpponent::CheckRooms)
        .Add("RunCountTime", &MessageFindOpponent::RunCountTime)
        .Add("UpdateAvatarEnemy", &MessageFindOpponent::UpdateAvatarEnemy)
        .Add("ButtonCloseBox", &MessageFindOpponent::ButtonCloseBox)
        .Add("ButtonRaceBot", &MessageFindOpponent::ButtonRaceBot)
        .Add("ButtonRooms", &MessageFindOpponent::ButtonRooms);
}

// Drops the old registration before adding a new one, so repeated calls, as from OnEnable and then
// CallStart, don't register the box twice.
void MessageFindOpponent::Listen(bool on) {
    // A link that is no longer the process's may be gone already.
    if (listeningTo_ && listeningTo_ == RoomLink::Shared()) listeningTo_->RemoveListener(this);
    listeningTo_ = on ? RoomLink::Shared() : nullptr;
    if (listeningTo_) listeningTo_->AddListener(this);
}

void MessageFindOpponent::OnEnable() {
    Listen(true);
}
void MessageFindOpponent::OnDisable() {
    Listen(false);
}
void MessageFindOpponent::OnDestroy() {
    Listen(false);
}

void MessageFindOpponent::CallStart() {
    // The shared link may have been replaced since OnEnable, so the box registers again with the
    // current one.
    Listen(true);
    // Our room service keeps no cached region, so there is nothing to forget first.
    if (RoomLink* link = RoomLink::Shared(); link && !link->connected())
        link->Connect(NetworkMagnager::kGameVersion);
    // Cleared before UpdateAvatarEnemy below, which then shows the placeholder and not the last
    // opponent's picture.
    Modules::fbEnemyAvatar.reset();
    if (UIImage* mine = myAvatar.get())
        mine->sprite = Modules::fbMyAvatar ? Modules::fbMyAvatar : Modules::iconAvatarNull;
    UpdateAvatarEnemy();
    page::SetShown(iconLoading.get(), true);
    page::SetShown(numLoading.get(), false);
    countTime = 3;
    randomRoom = false;
    isClose = false;
    timeWaited = 0;
    botStarted = false;
    page::SetShown(buttonRaceBot.get(), false);
    page::SetShown(buttonRooms.get(), true);
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textTitle.get(), AllLanguages::menuFindOpponents[lang]);
    LabelFonts::SetFontB(textWaiting.get(), AllLanguages::raceWaiting[lang]);
    LabelFonts::SetFontA(textButtonBot.get(), AllLanguages::raceBot[lang]);
    LabelFonts::SetFontA(textButtonRooms.get(), AllLanguages::raceRooms[lang]);
    opponentLeft_ = false;
    failed_ = false;
    // Decides the wording of a later failure: connection lost if there was a connection at some
    // point, otherwise no server. CheckRooms sets it once the link is up.
    wasConnected_ = RoomLink::Shared() && RoomLink::Shared()->connected();
    page::SetShown(textWaiting ? textWaiting->gameObject() : nullptr, true);
    // Drops checks and counts left from an earlier opening; otherwise they would run beside the
    // chain that CheckRooms starts next.
    CancelInvoke();
    CheckRooms();
}

// Guards the link events. isClose is tested apart from the active state because a box closing
// through its animation stays active until that ends.
bool MessageFindOpponent::Searching() const {
    return !isClose && gameObject()->activeInHierarchy() && !Modules::startViewOnline;
}

// The status line: what the box is doing now, and what went wrong last.
void MessageFindOpponent::SayStatus() {
    const int lang = Modules::indexLanguage;
    RoomLink* link = RoomLink::Shared();
    std::string line;
    // A live connection outranks an old failure, so failed_ matters only while the link is down.
    if (link && link->connected()) {
        line =
            opponentLeft_ ? AllLanguages::raceOpponentLeft[lang] : AllLanguages::raceWaiting[lang];
    } else if (failed_) {
        line = wasConnected_ ? AllLanguages::raceConnectionLost[lang]
                             : AllLanguages::raceNoServer[lang];
        if (!lostReason_.empty()) line += "\n" + lostReason_;
    } else {
        line = AllLanguages::raceConnecting[lang];
    }
    LabelFonts::SetFontB(textWaiting.get(), line);
}

// Whatever stopped the count, the box goes on looking for an opponent.
void MessageFindOpponent::BackToWaiting() {
    // Either chain may be pending here, and both must go before the single new check is scheduled
    // at the end.
    CancelInvoke("RunCountTime");
    CancelInvoke("CheckRooms");
    countTime = 3;
    page::SetShown(numLoading.get(), false);
    page::SetShown(iconLoading.get(), true);
    page::SetShown(textWaiting ? textWaiting->gameObject() : nullptr, true);
    page::SetShown(buttonRooms.get(), true);
    // The offer of a bot starts its wait afresh after each setback.
    timeWaited = 0;
    SayStatus();
    Invoke("CheckRooms", 1.0f);
}

void MessageFindOpponent::OnJoinedRoom() {
    if (!Searching()) return;
    SayStatus();
    SecondPlayerNow();
}

// The count starts when the second player arrives, not at the next 1 s check, so the
// two boxes count within a network delay of each other.
void MessageFindOpponent::SecondPlayerNow() {
    RoomLink* link = RoomLink::Shared();
    // A visible number means that the count is already running, so a second event for the same
    // arrival doesn't restart it.
    if (!link || !link->inRoom() || link->playerCount() != 2 ||
        (numLoading && numLoading->activeSelf()))
        return;
    // On the next frame, after the room controller has handled the same event.
    CancelInvoke("CheckRooms");
    // Takes the place of the pending check. If both ran, each would start a RunCountTime chain and
    // the number would drop twice a second.
    Invoke("CheckRooms", 0.0f);
}

void MessageFindOpponent::OnRoomCall(const RoomCall& call) {
    // The joiner's first word to the master is its name.
    if (call.method == "AskJoinRoom" && Searching()) SecondPlayerNow();
}

void MessageFindOpponent::OnJoinRoomFailed() {
    if (Searching()) randomRoom = false;  // the next check searches again
}

void MessageFindOpponent::OnCreateRoomFailed() {
    OnJoinRoomFailed();  // the search's own room could not be made (the service was busy)
}

void MessageFindOpponent::OnLeftRoom() {
    if (!Searching()) return;
    randomRoom = false;  // look for a room again
    BackToWaiting();
}

void MessageFindOpponent::OnOtherPlayerLeft() {
    if (!Searching()) return;
    // Set before BackToWaiting, which writes the status line from it. randomRoom stays as it is,
    // since only the other player has left.
    opponentLeft_ = true;
    BackToWaiting();
}

void MessageFindOpponent::OnDisconnected() {
    if (!Searching()) return;
    RoomLink* link = RoomLink::Shared();
    // Copied now, because the status line is written again on later checks and the text should
    // still be there.
    lostReason_ = link ? link->lastError() : std::string();
    failed_ = true;
    randomRoom = false;
    // Restarts the count of offline checks, so the first new attempt to connect comes after
    // kReconnectChecks of them and not at once.
    checksOffline_ = 0;
    BackToWaiting();
}

void MessageFindOpponent::CheckRooms() {
    RoomLink* link = RoomLink::Shared();
    if (link && link->connected()) {
        wasConnected_ = true;
        failed_ = false;
    }
    SayStatus();
    if (link && link->inRoom()) {
        if (link->playerCount() == 2) {
            // With the room full again, an earlier departure no longer belongs in the status line.
            opponentLeft_ = false;
            if (GameObject* room = Modules::networkManager.get())
                if (auto* manager = room->GetComponent<NetworkMagnager>()) manager->SyncAvatar();
            // Also stops the waiting clock in Update, which runs only while this icon is active.
            page::SetShown(iconLoading.get(), false);
            // Matched: the way to another room closes with the countdown.
            page::SetShown(buttonRaceBot.get(), false);
            page::SetShown(buttonRooms.get(), false);
            // Shows 3 at once; RunCountTime then shows 2, 1 and 0 at one-second steps, and the
            // game starts with the 0.
            ShowCount();
            Invoke("RunCountTime", 1.0f);
            // Leaves without scheduling another check, as the countdown is now the pending chain.
            // Checks resume through BackToWaiting if the opponent or the link is lost.
            return;
        }
    } else if (link && link->insideLobby() && !randomRoom) {
        // Remembers that a search was started, so the following checks don't ask again; the
        // failure and leaving events clear it.
        randomRoom = link->MatchRoom(NetworkMagnager::kMaxPlayers);
    } else if (link && !link->connected() && ++checksOffline_ % kReconnectChecks == 0) {
        // The service was unreachable: try again now and then while the box waits.
        link->Connect(NetworkMagnager::kGameVersion);
    }
    Invoke("CheckRooms", 1.0f);
}

// No open room was found, so the box makes one of its own and waits there for a second player. A
// closed box must not do so.
void MessageFindOpponent::OnRandomJoinFailed() {
    if (isClose) return;
    if (RoomLink* link = RoomLink::Shared()) link->CreateRoom("", NetworkMagnager::kMaxPlayers);
}

void MessageFindOpponent::ShowCount() {
    GameObject* num = numLoading.get();
    if (!num) return;
    num->SetActive(true);
    Text* label = num->GetComponent<Text>();
    // The number may sit on a child, which is searched for even when inactive.
    if (!label) label = num->GetComponentInChildren<Text>(true);
    if (label) label->text = std::to_string(countTime);
    page::SetShown(textWaiting ? textWaiting->gameObject() : nullptr, false);
}

void MessageFindOpponent::RunCountTime() {
    countTime -= 1;
    ShowCount();
    if (countTime >= 1) {
        Invoke("RunCountTime", 1.0f);
        return;
    }
    // Nothing of the box's own may fire once the game is starting.
    CancelInvoke();
    if (GameObject* room = Modules::networkManager.get())
        if (auto* manager = room->GetComponent<NetworkMagnager>()) manager->StartGame();
}

void MessageFindOpponent::UpdateAvatarEnemy() {
    if (UIImage* enemy = enemyAvatar.get())
        enemy->sprite = Modules::fbEnemyAvatar ? Modules::fbEnemyAvatar : Modules::iconAvatarNull;
}

void MessageFindOpponent::Update() {
    if (dialog::DialogTakesBackKey()) {
        ButtonCloseBox();
        return;
    }
    // Alone for a while: offer an opponent of our own.
    if (isClose || botStarted || !iconLoading || !iconLoading->activeSelf()) return;
    // Unscaled time, so the wait also advances while the game's time scale is zero.
    timeWaited += Time::unscaledDeltaTime();
    if (timeWaited >= kBotOfferSeconds && RaceBot::available())
        page::SetShown(buttonRaceBot.get(), true);
}

void MessageFindOpponent::ButtonRaceBot() {
    page::ButtonSound();
    page::SetShown(buttonRaceBot.get(), false);
    // If the launch fails, botStarted stays false and Update shows the button again on its next
    // pass, since timeWaited is already past the limit.
    botStarted = RaceBot::Launch();
}

void MessageFindOpponent::ButtonCloseBox() {
    // Comes first so that no check or count fires while the closing animation plays.
    CancelInvoke();
    page::CloseDialog(gameObject());
    if (RoomLink* link = RoomLink::Shared(); link && link->inRoom())
        if (GameObject* room = Modules::networkManager.get())
            if (auto* manager = room->GetComponent<NetworkMagnager>()) manager->CancelRoom();
    page::ButtonSound();
    isClose = true;
}

void MessageFindOpponent::ButtonRooms() {
    // Closing first cancels the search and gives up any room this box is in, so the room browser
    // doesn't open with the search still running. Without a browser box, the button merely closes
    // this one.
    ButtonCloseBox();
    GameObject* box = networkBox.get();
    if (!box) return;
    dialog::Open(box);
    if (auto* browser = box->GetComponent<MessageNetwork>()) browser->CallStart();
}

}  // namespace qv

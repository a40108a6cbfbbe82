/*
 * Shows the state of a two-player room and passes kick, start and close on to the NetworkMagnager.
 * CallStart puts up the one-player view; after that Update refreshes it at intervals from the
 * shared list of player names and hides the dialog once the room or the wait is over.
 */
#include "game/race/MessageRoom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageSteps.h"
#include "game/race/NetworkMagnager.h"
#include "game/race/RoomLink.h"
#include "game/state/Modules.h"
#include "game/ui/ButtonStatus.h"
#include "game/ui/MessageBox.h"

namespace qv {

namespace {

void SetButton(GameObject* button, bool on) {
    if (auto* status = button ? button->GetComponent<ButtonStatus>() : nullptr)
        on ? status->Enable() : status->Disable();
}

// Falls back to the name the player typed while the link is not yet in a room.
std::string RoomName() {
    RoomLink* link = RoomLink::Shared();
    return link && link->inRoom() ? link->roomName() : Modules::nameRoomOnline;
}

NetworkMagnager* Manager() {
    GameObject* room = Modules::networkManager.get();
    return room ? room->GetComponent<NetworkMagnager>() : nullptr;
}

}  // namespace

void MessageRoom::RegisterMethods(MethodRegistry<MessageRoom>& r) {
    r.Add("CallStart", &MessageRoom::CallStart)
        .Add("ResetDefault", &MessageRoom::ResetDefault)
        .Add("UpdateStatus", &MessageRoom::UpdateStatus)
        .Add("ButtonKick", &MessageRoom::ButtonKick)
        .Add("ButtonStart", &MessageRoom::ButtonStart)
        .Add("ButtonClose", &MessageRoom::ButtonClose);
}

void MessageRoom::CallStart() {
    ResetDefault();
}

// The view for one player: "(1/2)" in the title and both buttons off, since there is nobody to
// kick or race. UpdateStatus returns to it whenever fewer than two names are listed.
void MessageRoom::ResetDefault() {
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textTitleMessage.get(), RoomName() + " (1/2)");
    LabelFonts::SetFontA(nameCompetitor.get(), AllLanguages::raceCompetitor[lang]);
    LabelFonts::SetFontA(textButKick.get(), AllLanguages::raceKick[lang]);
    LabelFonts::SetFontA(textButStart.get(), AllLanguages::raceStart[lang]);
    SetButton(butKick.get(), false);
    SetButton(butStart.get(), false);
}

void MessageRoom::UpdateStatus() {
    const std::vector<std::string>& names = Modules::listNamePlayer;
    if (names.size() < 2) {
        ResetDefault();
        return;
    }
    LabelFonts::SetFontA(textTitleMessage.get(), RoomName() + " (2/2)");
    RoomLink* link = RoomLink::Shared();
    if (link && link->isMaster()) {
        // The order of the list matters: the master shows entry 1 as the competitor, the other
        // player entry 0.
        LabelFonts::SetFontA(nameCompetitor.get(), names[1]);
        SetButton(butKick.get(), true);
        SetButton(butStart.get(), true);
    } else {
        // The buttons are not enabled on this side; they keep the off state set by ResetDefault,
        // so kick and start stay with the master.
        LabelFonts::SetFontA(nameCompetitor.get(), names[0]);
    }
}

// The dialog follows the room by itself: its head count, and its end.
void MessageRoom::Update() {
    RoomLink* link = RoomLink::Shared();
    // Checked before the back key, so a dialog whose room has ended just hides and does not call
    // CancelRoom.
    if (Modules::startViewOnline || !link || !link->inRoom()) {
        gameObject()->SetActive(false);
        return;
    }
    if (dialog::DialogTakesBackKey()) {
        ButtonClose();
        return;
    }
    // Unscaled time keeps the refresh going at the same pace when game time is slowed or stopped.
    refresh_ += Time::unscaledDeltaTime();
    if (refresh_ < kRefreshSeconds) return;
    refresh_ = 0;
    UpdateStatus();
}

void MessageRoom::ButtonKick() {
    if (NetworkMagnager* m = Manager()) m->KickPlayer();
    page::ButtonSound();
}

void MessageRoom::ButtonStart() {
    if (NetworkMagnager* m = Manager()) m->StartGame();
}

void MessageRoom::ButtonClose() {
    if (NetworkMagnager* m = Manager()) m->CancelRoom();
    page::CloseDialog(gameObject());
    page::ButtonSound();
}

}  // namespace qv

/*
 * Drives the room browser's two tabs on top of the shared RoomLink. CallStart connects if needed
 * and then repeats UpdateRooms, which rebuilds the rows from the link's room list; a press on a
 * row comes back through ButtonRoom as a message to ButtonJoinSelect. The create and join buttons
 * send requests whose outcome arrives through the listener methods, so the box has to be
 * registered with the link while it is in use. The ranking tab posts the score first, waits on
 * statusPost, then fetches the list and builds a new board.
 */
#include "game/race/MessageNetwork.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageSteps.h"
#include "game/online/RankedRows.h"
#include "game/online/ScoreClient.h"
#include "game/race/MessageRoom.h"
#include "game/race/NetworkMagnager.h"
#include "game/state/Modules.h"
#include "game/state/TextLoading.h"
#include "game/ui/MessageBox.h"

namespace qv {

namespace {

// Placeholder colour for a name that was refused as blank; the ReturnColor methods take it away
// again.
const Color kRefused{1, 0, 0, 1};

// Gives null for a missing child as well as for a child without a Text, so callers need just one
// test.
Text* ChildText(Transform* t, const char* name) {
    Transform* c = t ? t->Find(name) : nullptr;
    return c ? c->gameObject()->GetComponent<Text>() : nullptr;
}

// The object is activated before its TextLoading is started; one without that component is simply
// shown.
void StartLoadingText(GameObject* obj) {
    if (!obj) return;
    obj->SetActive(true);
    if (auto* loading = obj->GetComponent<TextLoading>()) loading->CallStart();
}

// Text of nothing but blanks gives an empty string. For "  Al " the first kept index is 2 and the
// last is 3, so substr(2, 2) returns "Al".
std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n";
    const size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

}  // namespace

// Invoke, CancelInvoke and SendMessage name their methods by string, so a method renamed here must
// also be renamed in those calls, including the one in ButtonRoom::ClickButton.
void MessageNetwork::RegisterMethods(MethodRegistry<MessageNetwork>& r) {
    r.Add("CallStart", &MessageNetwork::CallStart)
        .Add("UpdateRooms", &MessageNetwork::UpdateRooms)
        .Add("ButtonCreateRoom", &MessageNetwork::ButtonCreateRoom)
        .Add("ButtonJoinRandom", &MessageNetwork::ButtonJoinRandom)
        .Add("ButtonJoinSelect", &MessageNetwork::ButtonJoinSelect)
        .Add("ButtonCloseBox", &MessageNetwork::ButtonCloseBox)
        .Add("ButtonNetwork", &MessageNetwork::ButtonNetwork)
        .Add("ButtonRanking", &MessageNetwork::ButtonRanking)
        .Add("HideQuickMessage", &MessageNetwork::HideQuickMessage)
        .Add("ReturnColorPlay", &MessageNetwork::ReturnColorPlay)
        .Add("ReturnColorRoom", &MessageNetwork::ReturnColorRoom)
        .Add("StartLoadRanking", &MessageNetwork::StartLoadRanking)
        .Add("PostDataMultiplayer", &MessageNetwork::PostDataMultiplayer);
}

// Drops the old registration before adding a new one, so OnEnable followed by CallStart leaves
// this box registered once, not twice.
void MessageNetwork::Listen(bool on) {
    // A link that is no longer the process's may be gone already.
    if (listeningTo_ && listeningTo_ == RoomLink::Shared()) listeningTo_->RemoveListener(this);
    // Remembers which link was used, so that the next call can tell whether it is still the shared
    // one before touching it.
    listeningTo_ = on ? RoomLink::Shared() : nullptr;
    if (listeningTo_) listeningTo_->AddListener(this);
}

void MessageNetwork::OnEnable() {
    Listen(true);
}
void MessageNetwork::OnDisable() {
    Listen(false);
}

// Prepares the box for a new visit. It can run again on a box already in use: listening and the
// refresh timer are both renewed rather than doubled.
void MessageNetwork::CallStart() {
    Listen(true);
    // NetworkMagnager::RoomWanted reads this mark; left true, it would make a room joined from
    // this browser count as unwanted.
    isClose = false;
    if (RoomLink* link = RoomLink::Shared(); link && !link->connected())
        link->Connect(NetworkMagnager::kGameVersion);
    if (InputField* play = inputNamePlay.get()) {
        play->SetText(Modules::namePlayOnline);
        if (Graphic* ph = play->placeholder.get()) originColorPlay = ph->color;
    }
    if (InputField* room = inputNameRoom.get()) {
        room->SetText(Modules::nameRoomOnline);
        if (Graphic* ph = room->placeholder.get()) originColorRoom = ph->color;
    }
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textTitle.get(), AllLanguages::raceRooms[lang]);
    LabelFonts::SetFontA(textTabRooms.get(), AllLanguages::raceRooms[lang]);
    LabelFonts::SetFontA(textTabRanking.get(), AllLanguages::raceBoard[lang]);
    LabelFonts::SetFontA(textButCreate.get(), AllLanguages::raceCreate[lang]);
    LabelFonts::SetFontA(textButRandom.get(), AllLanguages::raceJoinRandom[lang]);
    LabelFonts::SetFontB(textPlaceholderPlay.get(), AllLanguages::raceNamePlay[lang]);
    LabelFonts::SetFontB(textPlaceholderRoom.get(), AllLanguages::raceNameRoom[lang]);
    page::SetShown(quickMessageBox.get(), false);
    page::SetShown(panelNetwork.get(), true);
    page::SetShown(panelRanking.get(), false);
    page::SetShown(contentFullA.get(), false);
    StartLoadingText(loadingTextA.get());
    // Makes the first UpdateRooms that finds a connection swap the loading text for the content.
    shownOnce_ = false;
    // The old repeat is cancelled first, or a second start would leave two timers running. The
    // direct call fills the list at once instead of after the first 3 seconds.
    CancelInvoke("UpdateRooms");
    UpdateRooms();
    InvokeRepeating("UpdateRooms", kRefreshSeconds, kRefreshSeconds);
}

// Rebuilds the whole list from the link's current rooms. Without a connection it does nothing, and
// the next repeat tries again, so the loading text stays until the link is up.
void MessageNetwork::UpdateRooms() {
    RoomLink* link = RoomLink::Shared();
    if (!link || !link->connected()) return;
    if (!shownOnce_) {
        shownOnce_ = true;
        page::SetShown(contentFullA.get(), true);
        page::SetShown(loadingTextA.get(), false);
    }
    GameObject* list = contentListRoom.get();
    // While this player is in a room the rows stay as they were.
    if (link->inRoom() || !list) return;
    Transform* item = list->transform().Find("Item");
    if (!item) return;
    GameObject* templ = item->gameObject();
    // The template is switched on while it is being copied and hidden again at the end, so that
    // the copies start out visible and the template itself never stays as a row.
    templ->SetActive(true);
    // Going from the last child to the first keeps the remaining indexes valid even if a child
    // leaves the list as soon as it is destroyed.
    for (int i = list->transform().childCount() - 1; i >= 0; --i) {
        GameObject* child = list->transform().GetChild(i)->gameObject();
        if (child != templ) Destroy(child);
    }
    const std::vector<RoomInfo> rooms = link->roomList();
    // With 14 open rooms the first 10 get a row; with none, the list ends up empty.
    const size_t shown = std::min<size_t>(rooms.size(), kMaxRows);
    for (size_t i = 0; i < shown; ++i) {
        const RoomInfo& room = rooms[i];
        GameObject* row = Instantiate(templ, &list->transform());
        if (!row) continue;
        if (Text* member = ChildText(&row->transform(), "Member"))
            member->text = std::to_string(room.playerCount) + "/" + std::to_string(room.maxPlayers);
        if (Text* name = ChildText(&row->transform(), "Name")) name->text = room.name;
        if (auto* button = row->GetComponent<ButtonRoom>()) {
            button->nameRoom = room.name;
            button->networkManagerBox = gameObject();
            // A copied row's press must reach the copy, not the template.
            if (auto* press = row->GetComponent<Button>()) {
                press->onClick.RemoveAllListeners();
                // The handler holds a Ref, not a plain pointer, because rows are destroyed at each
                // rebuild; the null test covers a press whose row is gone.
                press->onClick.AddListener([ref = Ref<ButtonRoom>(button)] {
                    if (ButtonRoom* b = ref.get()) b->ClickButton();
                });
            }
        }
    }
    templ->SetActive(false);
}

// Stores the trimmed name in value and returns true. A blank name leaves value untouched, colours
// the placeholder and schedules the method named by restore to undo that.
bool MessageNetwork::CheckAndSave(InputField* input, std::string& value, const char* restore) {
    if (!input) return false;
    const std::string name = Trim(input->text());
    if (name.empty()) {
        if (Graphic* ph = input->placeholder.get()) ph->color = kRefused;
        // A second refusal restarts the wait, so the colour lasts a full second from the latest
        // press.
        CancelInvoke(restore);
        Invoke(restore, kQuickSeconds);
        return false;
    }
    value = name;
    return true;
}

// The name is written to Modules first because SaveNetworkNamePlay takes no argument; a refused
// name is never saved.
bool MessageNetwork::CheckAndSavePlay() {
    if (!CheckAndSave(inputNamePlay.get(), Modules::namePlayOnline, "ReturnColorPlay"))
        return false;
    Modules::SaveNetworkNamePlay();
    return true;
}

bool MessageNetwork::CheckAndSaveRoom() {
    if (!CheckAndSave(inputNameRoom.get(), Modules::nameRoomOnline, "ReturnColorRoom"))
        return false;
    Modules::SaveNetworkNameRoom();
    return true;
}

// Puts back the colour that CallStart read from the placeholder.
void MessageNetwork::ReturnColorPlay() {
    if (InputField* in = inputNamePlay.get())
        if (Graphic* ph = in->placeholder.get()) ph->color = originColorPlay;
}

void MessageNetwork::ReturnColorRoom() {
    if (InputField* in = inputNameRoom.get())
        if (Graphic* ph = in->placeholder.get()) ph->color = originColorRoom;
}

void MessageNetwork::ButtonCreateRoom() {
    page::ButtonSound();
    // Both names are checked, so both refusals show at once.
    const bool play = CheckAndSavePlay();
    const bool room = CheckAndSaveRoom();
    if (!play || !room) return;
    // A null link or a false return gets the same message as a refusal that comes later from the
    // service, so the press is always answered.
    RoomLink* link = RoomLink::Shared();
    if (!link || !link->CreateRoom(Modules::nameRoomOnline, NetworkMagnager::kMaxPlayers))
        OnCreateRoomFailed();
}

void MessageNetwork::ButtonJoinRandom() {
    page::ButtonSound();
    // Joining needs just the player's name; the room name field may stay blank here.
    if (!CheckAndSavePlay()) return;
    RoomLink* link = RoomLink::Shared();
    if (!link || !link->JoinRandomRoom()) OnRandomJoinFailed();
}

// Reached by message from ButtonRoom::ClickButton with the name its row was given at the last
// rebuild. That room may have filled or closed since, in which case the join is refused.
void MessageNetwork::ButtonJoinSelect(const std::string& nameRoom) {
    page::ButtonSound();
    if (!CheckAndSavePlay()) return;
    RoomLink* link = RoomLink::Shared();
    if (!link || !link->JoinRoom(nameRoom)) OnJoinRoomFailed();
}

// The three refusals are told when the service refuses, not when the request leaves.
void MessageNetwork::OnCreateRoomFailed() {
    ShowQuickMessage(AllLanguages::raceRoomExists[Modules::indexLanguage], kQuickSeconds);
}
void MessageNetwork::OnRandomJoinFailed() {
    ShowQuickMessage(AllLanguages::raceNoRoom[Modules::indexLanguage], kQuickSeconds);
}
void MessageNetwork::OnJoinRoomFailed() {
    ShowQuickMessage(AllLanguages::raceRoomStarted[Modules::indexLanguage], kQuickSeconds);
}

// The link reports joins to every listener, so a join is ignored here while this box is not shown.
void MessageNetwork::OnJoinedRoom() {
    GameObject* box = roomBox.get();
    if (!box || !page::IsShown(gameObject())) return;
    dialog::Open(box);
    if (auto* room = box->GetComponent<MessageRoom>()) room->CallStart();
}

void MessageNetwork::ShowQuickMessage(const std::string& text, float seconds) {
    // Without this, the hide timer of an earlier message would cut the new one short: a message
    // shown 0.8 s after another would vanish after 0.2 s.
    CancelInvoke("HideQuickMessage");
    page::SetShown(quickMessageBox.get(), true);
    LabelFonts::SetFontB(textContentMessage.get(), text);
    Invoke("HideQuickMessage", seconds);
}

void MessageNetwork::HideQuickMessage() {
    page::SetShown(quickMessageBox.get(), false);
}

void MessageNetwork::ButtonCloseBox() {
    // Set before the room is left, so the box already counts as closed for whatever the leaving
    // sets off.
    isClose = true;
    // A room made or joined from here is left with the box (the room dialog closes too).
    if (RoomLink* link = RoomLink::Shared(); link && link->inRoom() && !Modules::startViewOnline)
        link->LeaveRoom();
    CancelInvoke("UpdateRooms");
    CancelInvoke("HideQuickMessage");
    HideQuickMessage();
    page::CloseDialog(gameObject());
    page::ButtonSound();
}

void MessageNetwork::Update() {
    if (Modules::startViewOnline) {
        // The race has started from the room dialog: the browser makes way for the run.
        CancelInvoke();
        gameObject()->SetActive(false);
        return;
    }
    // While the room dialog is open on top, the back key belongs to it and must not close the
    // browser underneath.
    if (GameObject* room = roomBox.get(); room && room->activeInHierarchy()) return;
    if (dialog::DialogTakesBackKey()) ButtonCloseBox();
}

void MessageNetwork::ButtonNetwork() {
    page::SetShown(panelNetwork.get(), true);
    page::SetShown(panelRanking.get(), false);
    page::ButtonSound();
}

// The old board is hidden behind the loading text on each press, and the list is loaded anew.
void MessageNetwork::ButtonRanking() {
    page::SetShown(panelNetwork.get(), false);
    page::SetShown(panelRanking.get(), true);
    page::SetShown(contentFullB.get(), false);
    StartLoadingText(loadingTextB.get());
    StartLoadRanking();
    page::ButtonSound();
}

void MessageNetwork::StartLoadRanking() {
    // The flag is cleared before the post starts. A true left from an earlier visit would let the
    // list be fetched before the new score is in.
    statusPost = false;
    // Drops a poll still waiting from an earlier press, so that one chain of polls runs at a time.
    CancelInvoke("PostDataMultiplayer");
    StartSequence(PostScore());
    PostDataMultiplayer();
}

// Looks at statusPost once a second and fetches the list when it turns true; the wait has no limit
// of its own.
void MessageNetwork::PostDataMultiplayer() {
    if (!statusPost) {
        Invoke("PostDataMultiplayer", 1.0f);
        return;
    }
    StartSequence(GetDataMultiplayer());
}

Sequence MessageNetwork::PostScore() {
    // The sequence gets the address of a member, so this component has to outlive it.
    return ScoreClient::PostScore(&statusPost);
}

Sequence MessageNetwork::GetDataMultiplayer() {
    // This local lives in the coroutine's frame, so its address stays valid across the wait.
    std::string answer;
    co_await ScoreClient::Request(Modules::linkGetDataMultiplayer, ScoreClient::ListForm(),
                                  Modules::requestTime, Modules::maxTime, &answer);
    ShowRanking(answer);
}

Sequence MessageNetwork::LoadImageMultiplayer(std::string url, int index, Ref<UIImage> avatar) {
    std::shared_ptr<Sprite> picture;
    co_await ScoreClient::LoadAvatar(url, avatar, &picture);
    // The index is checked after the wait because ShowRanking may have cleared the list for a
    // newer board meanwhile.
    if (picture && index < static_cast<int>(listAvatarMultiPlayer.size()))
        listAvatarMultiPlayer[index] = picture;
}

// Builds a new board from the template instead of editing the old one. Rows and template are
// checked before anything is cleared, so an empty answer keeps the current board and its pictures.
bool MessageNetwork::ShowRanking(const std::string& answer) {
    const std::vector<protocol::RankedRow> rows = ScoreClient::ReadList(answer);
    GameObject* templ = listTempMultiPlayer.get();
    if (rows.empty() || !templ) return false;
    listAvatarMultiPlayer.clear();
    if (GameObject* old = panelTopMultiPlayer.get()) Destroy(old);
    GameObject* board = Instantiate(templ, Vector3::zero(), Quaternion::identity());
    if (!board) return false;
    board->SetActive(true);
    panelTopMultiPlayer = board;
    // Stays empty when the box is not shown, so no picture loads are started for a board nobody
    // sees.
    AvatarLoad load;
    if (page::IsShown(gameObject()))
        load = [this](const std::string& url, int slot, UIImage* image) {
            StartSequence(LoadImageMultiplayer(url, slot, image));
        };
    FillRankedRows(board, rows, listAvatarMultiPlayer, load);
    GameObject* parent = contentFullB.get();
    if (parent) board->transform().SetParent(&parent->transform(), false);
    // Set after the parenting, because the point is relative to contentFullB.
    board->transform().SetLocalPosition(pointListMultiPlayer);
    page::SetShown(loadingTextB.get(), false);
    page::SetShown(parent, true);
    return true;
}

void ButtonRoom::ClickButton() {
    // Goes by message name, so the row needs no pointer to MessageNetwork; a box that is gone
    // makes the press do nothing.
    if (GameObject* box = networkManagerBox.get()) box->SendMessage("ButtonJoinSelect", nameRoom);
}

}  // namespace qv

#include "game/race/NetworkMagnager.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/online/PageSteps.h"
#include "game/race/MessageFindOpponent.h"
#include "game/race/MessageNetwork.h"
#include "game/race/RaceTally.h"
#include "game/race/RunEffectViewEnemy.h"
#include "game/race/SendViewEnemyNew.h"
#include "game/state/Modules.h"
#include "game/ui/ButtonStatus.h"
#include "game/ui/PageMainGame.h"

namespace qv {

void NetworkMagnager::RegisterMethods(MethodRegistry<NetworkMagnager>& r) {
    r.Add("StartGame", &NetworkMagnager::StartGame)
        .Add("SyncAvatar", &NetworkMagnager::SyncAvatar)
        .Add("KickPlayer", &NetworkMagnager::KickPlayer)
        .Add("CancelRoom", &NetworkMagnager::CancelRoom)
        .Add("ResetRoom", &NetworkMagnager::ResetRoom)
        .Add("LoseRace", &NetworkMagnager::LoseRace)
        .Add("SendStartGame", &NetworkMagnager::SendStartGame)
        .Add("DisconectNetwork", &NetworkMagnager::DisconectNetwork);
}

// Puts sep between items but not at the ends: "Ann" and "Bob" with ";" give "Ann;Bob". An empty
// list gives an empty string.
std::string NetworkMagnager::ImportDataArray(const std::vector<std::string>& list,
                                             const std::string& sep) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += sep;
        out += list[i];
    }
    return out;
}

// Each character of seps splits on its own. "Ann;Bob" gives two items, and neighbouring separators
// give an empty item between them. The result starts with one item, so empty text yields one empty
// string and not an empty list.
std::vector<std::string> NetworkMagnager::ExportDataArray(const std::string& text,
                                                          const std::string& seps) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (seps.find(c) != std::string::npos)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Names joined with ";" as ImportDataArray does, a ";" or "\\" inside a name written
// "\\;" or "\\\\": a list of plain names reads the same as before.
std::string NetworkMagnager::JoinNames(const std::vector<std::string>& names) {
    std::vector<std::string> escaped;
    for (const std::string& name : names) {
        std::string e;
        for (char c : name) {
            if (c == ';' || c == '\\') e += '\\';
            e += c;
        }
        escaped.push_back(std::move(e));
    }
    return ImportDataArray(escaped, ";");
}

std::vector<std::string> NetworkMagnager::SplitNames(const std::string& text) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size())
            out.back() += text[++i];
        else if (text[i] == ';')
            out.emplace_back();
        else
            out.back() += text[i];
    }
    return out;
}

void NetworkMagnager::Awake() {
    Modules::networkManager = gameObject();
}

void NetworkMagnager::Start() {
    receiveImage = std::make_shared<Texture>(128, 128, TextureFormat::RGB24);
}

void NetworkMagnager::OnDestroy() {
    // The pointer is compared with the shared link before it is used, because a link that has been
    // replaced may already be destroyed.
    if (listeningTo_ && listeningTo_ == RoomLink::Shared()) listeningTo_->RemoveListener(this);
    listeningTo_ = nullptr;
}

// The process's link, listened to from the first use on.
RoomLink* NetworkMagnager::Link() {
    RoomLink* link = RoomLink::Shared();
    // Registers again when the shared link has been replaced since the last call, so events of the
    // new link arrive here too.
    if (link != listeningTo_) {
        if (link) link->AddListener(this);
        listeningTo_ = link;
    }
    return link;
}

void NetworkMagnager::Update() {
    RoomLink* link = Link();
    if (!link) return;
    // Events are delivered before anything is sent, so a room left during this poll has no state
    // sent for it below.
    link->Poll();
    sendClock_ += Time::unscaledDeltaTime();
    // The clock restarts from zero and drops the excess. With frames of 0.04 s it passes 0.1 at
    // 0.12 on the third frame, so a slow frame causes one send and not several.
    if (sendClock_ >= kSendInterval) {
        sendClock_ = 0;
        SerializeOwned();
    }
}

void NetworkMagnager::SerializeOwned() {
    RoomLink* link = RoomLink::Shared();
    if (!link || !link->inRoom()) return;
    std::string bytes;
    for (const NetObject& n : netObjects_) {
        GameObject* obj = n.object.get();
        // Only objects made by this client are sent; the opponent's are filled by
        // OnNetObjectState. An object destroyed in the meantime gives null and is skipped.
        if (!n.mine || !obj) continue;
        if (auto* view = obj->GetComponent<SendViewEnemyNew>();
            view && view->OnSerializeWrite(bytes))
            link->SendNetObjectState(n.id, bytes);
    }
}

// --- operations other screens call ---

void NetworkMagnager::StartGame() {
    RoomLink* link = Link();
    if (!link || !link->inRoom() || !link->isMaster()) return;
    link->CloseRoom();
    handshake_ = true;
    if (GameObject* writer = CreateWriter(tranSyncServer.get())) syncWrite = writer;
    link->Call("SendSyncServer", RoomTarget::others);
}

void NetworkMagnager::SyncAvatar() {
    RoomLink* link = Link();
    if (!link) return;
    const std::shared_ptr<Sprite>& mine = Modules::fbMyAvatar;
    if (mine && mine->texture) {
        // The sprite may cover only part of its texture, so just its rectangle is cut out and
        // encoded. The JPEG bytes travel in the call's string argument.
        const Rect& r = mine->rect;
        const Image picture = mine->texture->GetPixels().Crop(
            {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
             static_cast<int>(r.height)});
        const std::vector<uint8_t> jpeg = picture.EncodeJPG();
        link->Call("SendSyncAvatar", RoomTarget::others, std::string(jpeg.begin(), jpeg.end()));
    } else {
        link->Call("SendNullAvatar", RoomTarget::others);
    }
}

void NetworkMagnager::KickPlayer() {
    RoomLink* link = Link();
    // On the master entry 0 is its own name and entry 1 the joiner's, so with fewer than two names
    // there is nobody to kick. The receiver compares the name with its own and leaves by itself.
    if (!link || Modules::listNamePlayer.size() < 2) return;
    link->Call("SendKickPlayer", RoomTarget::others, Modules::listNamePlayer[1]);
}

void NetworkMagnager::CancelRoom() {
    if (RoomLink* link = Link(); link && link->inRoom()) link->LeaveRoom();
}

// This player is out of the race: a crash, or the hero off the track. The room
// hears of it at once; without a room (the service gone) the loss is shown here.
void NetworkMagnager::LoseRace() {
    CancelRoom();
    ResetRoom();
}

void NetworkMagnager::ShowResult(bool win) {
    if (RunEffectViewEnemy* effect = RunEffectViewEnemy::Panel()) effect->StartView(win);
}

void NetworkMagnager::DisconectNetwork() {
    if (RoomLink* link = Link()) link->Disconnect();
}

void NetworkMagnager::ResetRoom() {
    if (GameObject* w = syncWrite.get()) Destroy(w);
    if (GameObject* r = syncRead.get()) Destroy(r);
    syncWrite = nullptr;
    syncRead = nullptr;
    netObjects_.clear();
    if (Camera* camera = cameraRender.get()) camera->SetEnabled(false);
    Modules::listNamePlayer.clear();
    handshake_ = false;
    // A race that is running ends here with a loss, whether or not its panel is up yet.
    if (Modules::startViewOnline) ShowResult(false);
    if (PageMainGame* page = PageMainGame::Find())
        if (Button* pause = page->buttonPause.get())
            if (auto* status = pause->gameObject()->GetComponent<ButtonStatus>()) status->Enable();
    // An open find box stays and says what happened; it searches again by itself.
}

// --- the service's events ---

// A room is wanted while the box that asked for it is open: the find box not closed,
// or the room browser (whose own attempts the find box's close mark must not undo).
bool NetworkMagnager::RoomWanted() const {
    GameObject* box = messageFindBox.get();
    auto* find = box ? box->GetComponent<MessageFindOpponent>() : nullptr;
    if (!find) return true;  // no box to close: whoever asked still wants it
    if (box->activeInHierarchy() && !find->isClose) return true;
    GameObject* browser = find->networkBox.get();
    auto* rooms = browser ? browser->GetComponent<MessageNetwork>() : nullptr;
    return rooms && browser->activeInHierarchy() && !rooms->isClose;
}

void NetworkMagnager::OnCreatedRoom() {
    handshake_ = false;
    if (!RoomWanted()) {
        CancelRoom();
        return;
    }
    Modules::listNamePlayer = {Modules::namePlayOnline};
}

void NetworkMagnager::OnJoinedRoom() {
    RoomLink* link = Link();
    if (!link) return;
    handshake_ = false;
    // A join that lands after its box was closed is left at once, not raced.
    if (!RoomWanted()) {
        CancelRoom();
        return;
    }
    if (link->isMaster()) return;
    link->Call("AskJoinRoom", RoomTarget::master, Modules::namePlayOnline);
}

void NetworkMagnager::OnLeftRoom() {
    ResetRoom();
}

void NetworkMagnager::OnOtherPlayerLeft() {
    if (Modules::startViewOnline || handshake_) {
        if (Modules::startViewOnline) ShowResult(true);
        CancelRoom();
        return;
    }
    // Before the race the room stays: this player now waits in it as its master for
    // the next opponent (a kick, or an opponent who closed the box).
    Modules::listNamePlayer = {Modules::namePlayOnline};
}

void NetworkMagnager::OnDisconnected() {
    // Counts as a failure only once a race has started. A failed connection attempt also arrives
    // here and then just resets the room.
    if (Modules::startViewOnline) {
        Modules::failNow += 1;
        RaceTally::failures += 1;
    }
    ResetRoom();
}

void NetworkMagnager::OnRoomCall(const RoomCall& call) {
    RoomLink* link = Link();
    if (!link) return;
    const std::string& m = call.method;
    // Only the master may kick, start the handshake or start the race.
    const bool masterOnly = m == "SendKickPlayer" || m == "SendSyncServer" || m == "SendStartGame";
    if (masterOnly && !call.fromMaster) return;
    if (m == "AskJoinRoom") {
        if (link->isMaster()) AskJoinRoom(call.arg);
    } else if (m == "SendJoinRoom") {
        SendJoinRoom(call.arg);
    } else if (m == "SendKickPlayer") {
        SendKickPlayer(call.arg);
    } else if (m == "SendSyncAvatar") {
        SendSyncAvatar(call.arg);
    } else if (m == "SendNullAvatar") {
        SendNullAvatar();
    } else if (m == "SendSyncServer") {
        SendSyncServer();
    } else if (m == "SendSyncClient") {
        if (link->isMaster()) SendSyncClient();
    } else if (m == "SendStartGame") {
        // The master's start carries its lead, a one-way delay: the master waits that
        // long, the joiner (whose call took about as long) that much less.
        const int lead = std::atoi(call.arg.c_str());
        const int delay = link->isMaster() ? lead : lead - link->pingMs() / 2;
        if (delay > 0)
            Invoke("SendStartGame", static_cast<float>(delay) / 1000.0f);
        else
            SendStartGame();
    }
}

void NetworkMagnager::AskJoinRoom(const std::string& name) {
    Modules::listNamePlayer.push_back(name);
    if (RoomLink* link = Link())
        link->Call("SendJoinRoom", RoomTarget::others, JoinNames(Modules::listNamePlayer));
}

void NetworkMagnager::SendJoinRoom(const std::string& names) {
    Modules::listNamePlayer = SplitNames(names);
}

void NetworkMagnager::SendKickPlayer(const std::string& name) {
    if (name == Modules::namePlayOnline) CancelRoom();
}

void NetworkMagnager::SendSyncAvatar(const std::string& jpeg) {
    // Covers a picture that arrives before Start has made the texture.
    if (!receiveImage) receiveImage = std::make_shared<Texture>(128, 128, TextureFormat::RGB24);
    const std::span<const uint8_t> bytes{reinterpret_cast<const uint8_t*>(jpeg.data()),
                                         jpeg.size()};
    // A picture that does not decode counts as none.
    if (receiveImage->LoadImage(bytes))
        Modules::fbEnemyAvatar = Sprite::Create(receiveImage, {0.5f, 0.5f});
    RefreshFindBoxAvatar();
}

void NetworkMagnager::SendNullAvatar() {
    RefreshFindBoxAvatar();
}

void NetworkMagnager::RefreshFindBoxAvatar() {
    GameObject* box = messageFindBox.get();
    if (auto* find = box ? box->GetComponent<MessageFindOpponent>() : nullptr)
        find->UpdateAvatarEnemy();
}

void NetworkMagnager::SendSyncServer() {
    handshake_ = true;
    MakeReader(std::string(tranSyncServer ? tranSyncServer->name() : "PreSyncServer") + "(Clone)");
    if (GameObject* writer = CreateWriter(tranSyncClient.get())) syncWrite = writer;
    if (RoomLink* link = Link()) link->Call("SendSyncClient", RoomTarget::master);
}

void NetworkMagnager::SendSyncClient() {
    MakeReader(std::string(tranSyncClient ? tranSyncClient->name() : "PreSyncClient") + "(Clone)");
    if (RoomLink* link = Link())
        link->Call("SendStartGame", RoomTarget::all,
                   std::to_string(std::clamp(link->pingMs() / 2, 0, kMaxStartLeadMs)));
}

void NetworkMagnager::SendStartGame() {
    if (Camera* camera = cameraRender.get()) camera->SetEnabled(true);
    Modules::startViewOnline = true;
    PageMainGame* page = PageMainGame::Find();
    if (page) page->ClickPlayGame(false);
    // The panel (on the run layer) is up from the race's first frame, so every ending
    // has a place to show.
    if (page) page::SetShown(page->containUIPlay.get(), true);
    if (RunEffectViewEnemy* effect = RunEffectViewEnemy::Panel()) {
        effect->gameObject()->SetActive(true);
        effect->ResetView();
    }
    if (GameObject* box = messageFindBox.get()) box->SetActive(false);
}

// --- the picture objects ---

GameObject* NetworkMagnager::CreateWriter(GameObject* templ) {
    RoomLink* link = Link();
    if (!link || !templ) return nullptr;
    // CreateNetObject tells the listeners before it returns, so OnNetObjectCreated has already
    // stored the copy under this id and the search below can find it. An id of 0 means none was
    // made.
    const uint32_t id = link->CreateNetObject(templ->name());
    if (id == 0) return nullptr;
    for (const NetObject& n : netObjects_)
        if (n.id == id && n.mine) {
            GameObject* obj = n.object.get();
            if (auto* view = obj ? obj->GetComponent<SendViewEnemyNew>() : nullptr) {
                view->myImage = imageShowLive;
                view->isWriting = true;
                view->CallStart();
            }
            return obj;
        }
    return nullptr;
}

void NetworkMagnager::MakeReader(const std::string& objectName) {
    GameObject* found = nullptr;
    // Skips this client's own objects and keeps the last match, the newest one if several share
    // the name. Callers pass the template's name with "(Clone)" added, the name an instantiated
    // copy carries.
    for (const NetObject& n : netObjects_)
        if (!n.mine && n.object && n.object->name() == objectName) found = n.object.get();
    if (!found) return;
    syncRead = found;
    if (auto* view = found->GetComponent<SendViewEnemyNew>()) {
        view->myImage = imageShowLive;
        view->isWriting = false;
        view->CallStart();
    }
}

// Runs for own and remote objects alike. The name received must match one of the two templates;
// anything else is ignored and gets no entry.
void NetworkMagnager::OnNetObjectCreated(uint32_t id, const std::string& templateName, bool mine) {
    GameObject* templ = nullptr;
    for (GameObject* t : {tranSyncServer.get(), tranSyncClient.get()})
        if (t && t->name() == templateName) templ = t;
    if (!templ) return;
    GameObject* copy = Instantiate(templ, Vector3{0, 0, 0}, Quaternion::identity());
    if (!copy) return;
    copy->SetActive(true);
    netObjects_.push_back({id, copy, mine});
}

void NetworkMagnager::OnNetObjectState(uint32_t id, const std::string& bytes) {
    for (const NetObject& n : netObjects_) {
        GameObject* obj = n.object.get();
        // State is applied only to the opponent's copies; an own object is the source of its state
        // and is never overwritten from here.
        if (n.id != id || n.mine || !obj) continue;
        if (auto* view = obj->GetComponent<SendViewEnemyNew>()) view->OnSerializeRead(bytes);
    }
}

}  // namespace qv

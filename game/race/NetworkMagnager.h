#pragma once
// The race room: swaps the two players' names and avatars, runs the three-step
// start handshake, makes the two network objects that carry each player's live
// picture, and turns leaving and disconnecting into a race result.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/race/RoomLink.h"

namespace qv {

class Camera;
class Texture;
class UIImage;

class NetworkMagnager : public Component, public RoomListener {
    QV_COMPONENT(NetworkMagnager)
public:
    static constexpr const char* kGameVersion = "v1.0";
    static constexpr int kMaxPlayers = 2;
    static constexpr float kSendInterval = 0.1f;  // the state stream's send rate
    static constexpr int kMaxStartLeadMs = 500;   // the master waits at most this for the joiner

    Ref<GameObject> messageFindBox;
    Ref<GameObject> tranSyncServer;  // network templates, found by their names
    Ref<GameObject> tranSyncClient;
    Ref<UIImage> imageShowLive;
    Ref<Camera> cameraRender;
    // Set during the handshake, syncWrite to this client's own object and syncRead to the
    // opponent's; ResetRoom destroys both and clears the references.
    Ref<GameObject> syncWrite;
    Ref<GameObject> syncRead;
    // Not reflected: made in Start, or by the first avatar if that comes earlier, and loaded anew
    // for each picture received.
    std::shared_ptr<Texture> receiveImage;

    template <class V>
    void Reflect(V& v) {
        v("messageFindBox", messageFindBox)("tranSyncServer", tranSyncServer)(
            "tranSyncClient", tranSyncClient)("imageShowLive", imageShowLive)(
            "cameraRender", cameraRender)("syncWrite", syncWrite)("syncRead", syncRead);
    }
    static void RegisterMethods(MethodRegistry<NetworkMagnager>& r);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartGame();
    void SyncAvatar();
    void KickPlayer();
    void CancelRoom();
    void ResetRoom();
    void LoseRace();
    void DisconectNetwork();

    void OnCreatedRoom() override;
    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnOtherPlayerLeft() override;
    void OnDisconnected() override;
    void OnRoomCall(const RoomCall& call) override;
    void OnNetObjectCreated(uint32_t id, const std::string& templateName, bool mine) override;
    void OnNetObjectState(uint32_t id, const std::string& bytes) override;

    static std::string ImportDataArray(const std::vector<std::string>& list,
                                       const std::string& sep);
    static std::vector<std::string> ExportDataArray(const std::string& text,
                                                    const std::string& seps);
    // The room's name list on the wire: joined like ImportDataArray, with the separator
    // escaped inside names, so any name travels intact.
    static std::string JoinNames(const std::vector<std::string>& names);
    static std::vector<std::string> SplitNames(const std::string& text);

private:
    RoomLink* Link();
    void AskJoinRoom(const std::string& name);
    void SendJoinRoom(const std::string& names);
    void SendKickPlayer(const std::string& name);
    void SendSyncAvatar(const std::string& jpeg);
    void SendNullAvatar();
    void SendSyncServer();
    void SendSyncClient();
    void SendStartGame();
    GameObject* CreateWriter(GameObject* templ);
    void MakeReader(const std::string& objectName);
    void RefreshFindBoxAvatar();
    static void ShowResult(bool win);
    bool RoomWanted() const;
    void SerializeOwned();

    RoomLink* listeningTo_ = nullptr;
    bool handshake_ = false;  // the start handshake has begun in this room
    // Unscaled seconds since the last send, so the stream goes on while game time is slowed or
    // stopped.
    float sendClock_ = 0;
    // mine gives the direction: true entries are sent by SerializeOwned, false ones receive state.
    struct NetObject {
        uint32_t id;
        Ref<GameObject> object;
        bool mine;
    };
    std::vector<NetObject> netObjects_;
};

}  // namespace qv

#pragma once
// The world's room service: polls the client at the start of every frame, creates and
// destroys network objects, routes calls to NetworkViews by method name, hands events to
// RoomListeners, and streams the state of own objects (serialised 10 times a second,
// sent 20 times a second).
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/net/RoomClient.h"

namespace qv {
class GameObject;
}

namespace qv::net {

class NetworkView;

struct NetworkSettings {
    std::string host = "127.0.0.1";
    int port = 8471;
    RoomClientSettings client;
    float serializeInterval = 0.1f;
    float sendInterval = 0.05f;
};

class NetworkSystem : public System {
public:
    explicit NetworkSystem(NetworkSettings settings = {});
    ~NetworkSystem() override;
    static NetworkSystem* Current();

    RoomClient& client() { return client_; }
    const NetworkSettings& settings() const { return settings_; }
    void SetServer(const std::string& host, int port);
    // Connects to the configured server; false when refused at once.
    bool Connect(const std::string& version, const std::string& playerName);

    // Templates that network objects are made from, by name.
    void RegisterTemplate(const std::string& name, const GameObject* original);
    // Creates an own network object ("<template>(Clone)") here and on the other devices.
    GameObject* Instantiate(const std::string& templateName, const Vector3& position,
                            const Quaternion& rotation, int group = 0);
    NetworkView* FindView(int viewId) const;
    // The sender of the call being delivered right now (zero outside a call).
    const CallSender& callSender() const { return callSender_; }
    // Delivers a call to the view's object as if it had arrived from `sender`.
    void DeliverCall(NetworkView& view, const std::string& method, const MethodArg& arg,
                     const CallSender& sender);

    void FrameStart(World&) override;
    void LateFrame(World&) override;
    void ObjectDestroyed(World&, GameObject&) override;

private:
    void Dispatch(World& w, const NetEvent& e);
    void Notify(World& w, const NetEvent& e);
    GameObject* CreateLocal(World& w, const NetObjectInfo& info);
    void DestroyNetworkObjects(World& w, bool onlyOf, int actor);
    void SerializeOwnViews(World& w);

    NetworkSettings settings_;
    RoomClient client_;
    std::map<std::string, Ref<GameObject>> templates_;
    std::map<int, std::string> pendingStates_;  // view -> newest update not yet sent
    CallSender callSender_;
    double nextSerialize_ = 0;
    double nextSend_ = 0;
};

}  // namespace qv::net

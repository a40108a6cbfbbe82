/*
 * Ties the room client to the world's objects in both directions. At the start of a frame each
 * polled event first changes the world, then goes to the listeners, so they see its result. Late
 * in the frame the state of own views is gathered into a map of pending updates, which a second
 * timer empties into the client. Views are found by id among the live objects, and a created
 * object gets its id and owner right after it is copied from its template.
 */
#include "engine/net/NetworkSystem.h"

#include <cstdio>

#include "engine/core/World.h"
#include "engine/net/NetStream.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RoomListener.h"

namespace qv::net {

namespace {
// A wiring mistake (a call to a view nobody has, a template never registered) leaves a
// trace in debug and test builds.
void Trace(const char* function, const std::string& what) {
#ifndef NDEBUG
    std::fprintf(stderr, "NetworkSystem::%s: %s\n", function, what.c_str());
#else
    (void)function;
    (void)what;
#endif
}
}  // namespace

// client_ is built from settings_, so settings_ must stay declared before it in the class.
NetworkSystem::NetworkSystem(NetworkSettings settings)
    : settings_(std::move(settings)), client_(settings_.client) {}

NetworkSystem::~NetworkSystem() = default;

// Null when there is no current world or when no NetworkSystem was added to it.
NetworkSystem* NetworkSystem::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<NetworkSystem>() : nullptr;
}

// Takes effect at the next Connect, which reads both values; the client is not told here.
void NetworkSystem::SetServer(const std::string& host, int port) {
    settings_.host = host;
    settings_.port = port;
}

bool NetworkSystem::Connect(const std::string& version, const std::string& playerName) {
    return client_.Connect(settings_.host, settings_.port, version, playerName);
}

void NetworkSystem::RegisterTemplate(const std::string& name, const GameObject* original) {
    // The cast only fits the Ref type, as instantiating takes the original as const. A name
    // registered again replaces the earlier template.
    templates_[name] = Ref<GameObject>(const_cast<GameObject*>(original));
}

GameObject* NetworkSystem::Instantiate(const std::string& templateName, const Vector3& position,
                                       const Quaternion& rotation, int group) {
    World* w = World::Current();
    auto it = templates_.find(templateName);
    // The template is checked before the client is asked, so no object is announced that cannot be
    // built here.
    if (!w || it == templates_.end() || !it->second) {
        Trace("Instantiate", "no network template \"" + templateName + "\"");
        return nullptr;
    }
    int view = client_.CreateObject(templateName, position, rotation, group);
    // View id 0 means the client made no object, so no local copy is made either.
    if (view == 0) return nullptr;
    return CreateLocal(*w, {view, client_.actorNumber(), templateName, position, rotation, group});
}

GameObject* NetworkSystem::CreateLocal(World& w, const NetObjectInfo& info) {
    auto it = templates_.find(info.templateName);
    if (it == templates_.end() || !it->second) {
        Trace("CreateLocal", "no network template \"" + info.templateName + "\"");
        return nullptr;
    }
    GameObject* obj = w.Instantiate(it->second.get(), info.position, info.rotation);
    if (!obj) return nullptr;
    NetworkView* view = obj->GetComponent<NetworkView>();
    // A template without a view still gets one, as calls and state reach an object only through
    // its view id.
    if (!view) view = obj->AddComponent<NetworkView>();
    view->viewID = info.viewId;
    view->ownerActor = info.ownerActor;
    return obj;
}

// A linear scan over all objects on each call. Inactive objects are found too, while templates and
// destroyed objects are passed over.
NetworkView* NetworkSystem::FindView(int viewId) const {
    World* w = World::Current();
    if (!w) return nullptr;
    for (auto& o : w->objects()) {
        if (o->isTemplate() || o->isDestroyed()) continue;
        NetworkView* v = o->GetComponent<NetworkView>();
        if (v && v->viewID == viewId) return v;
    }
    return nullptr;
}

void NetworkSystem::DeliverCall(NetworkView& view, const std::string& method, const MethodArg& arg,
                                const CallSender& sender) {
    // Saved and put back so deliveries can nest: if a method called by actor 1 triggers a delivery
    // from actor 2, callSender() reads 1 again once the inner one returns.
    CallSender previous = callSender_;
    callSender_ = sender;
    bool handled = false;
    for (auto& c : view.gameObject()->components())
        if (c->Methods().Find(method)) handled = true;
    if (handled)
        view.gameObject()->SendMessage(method, arg);
    else
        Trace("DeliverCall", "no method \"" + method + "\" on view " + std::to_string(view.viewID));
    callSender_ = previous;
}

void NetworkSystem::FrameStart(World& w) {
    for (const NetEvent& e : client_.Poll()) {
        Dispatch(w, e);
        Notify(w, e);
    }
}

void NetworkSystem::Dispatch(World& w, const NetEvent& e) {
    switch (e.type) {
        case NetEventType::ObjectCreated:
            // A view id that is already present, such as one built at once by Instantiate, must
            // not get a second object.
            if (FindView(e.object.viewId)) return;
            CreateLocal(w, e.object);
            return;
        case NetEventType::ObjectDestroyed:
            if (NetworkView* v = FindView(e.viewId)) w.Destroy(v->gameObject());
            return;
        case NetEventType::Call: {
            NetworkView* v = FindView(e.viewId);
            if (!v)
                return Trace("Dispatch", "call \"" + e.method + "\" to missing view " +
                                             std::to_string(e.viewId));
            return DeliverCall(*v, e.method, e.arg, e.sender);
        }
        case NetEventType::State: {
            NetworkView* v = FindView(e.viewId);
            if (!v || !v->observed) return;
            if (auto* s = dynamic_cast<NetSerializable*>(v->observed.get())) {
                // The same method that wrote the values on the owner's side reads them here, so it
                // has to branch on the stream's direction and keep one order.
                NetStream stream(false, e.data);
                s->OnSerializeNetworkView(stream);
            }
            return;
        }
        case NetEventType::LeftRoom:
        case NetEventType::Disconnected:
            // Network objects live only as long as the room does.
            for (auto& o : w.objects()) {
                if (o->isTemplate() || o->isDestroyed()) continue;
                NetworkView* v = o->GetComponent<NetworkView>();
                // Owner 0 marks a view that belongs to no player, so such objects stay when the
                // room ends.
                if (v && v->ownerActor != 0) w.Destroy(o.get());
            }
            // LateFrame sends nothing outside a room, so leftovers would otherwise go out in the
            // next room under old view ids.
            pendingStates_.clear();
            return;
        default:
            return;
    }
}

void NetworkSystem::Notify(World& w, const NetEvent& e) {
    // Listeners are collected before any callback runs, so a callback that creates objects does
    // not disturb the loops over them. A listener added by a callback first hears the next event.
    std::vector<RoomListener*> listeners;
    for (auto& o : w.objects()) {
        if (o->isTemplate() || o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (c->enabled())
                if (auto* l = dynamic_cast<RoomListener*>(c.get())) listeners.push_back(l);
    }
    for (RoomListener* l : listeners) {
        switch (e.type) {
            case NetEventType::ConnectedToLobby:
                l->OnConnectedToLobby();
                break;
            case NetEventType::ConnectFailed:
                l->OnConnectFailed(e.text);
                break;
            case NetEventType::Disconnected:
                l->OnDisconnected(e.text);
                break;
            case NetEventType::RoomListUpdated:
                l->OnRoomListUpdated();
                break;
            case NetEventType::CreatedRoom:
                l->OnCreatedRoom();
                break;
            case NetEventType::JoinedRoom:
                l->OnJoinedRoom();
                break;
            case NetEventType::CreateRoomFailed:
                l->OnCreateRoomFailed(e.text);
                break;
            case NetEventType::JoinRoomFailed:
                l->OnJoinRoomFailed(e.text);
                break;
            case NetEventType::RandomJoinFailed:
                l->OnRandomJoinFailed();
                break;
            case NetEventType::LeftRoom:
                l->OnLeftRoom();
                break;
            case NetEventType::PlayerJoined:
                l->OnPlayerJoined(e.player);
                break;
            case NetEventType::OtherPlayerLeft:
                l->OnOtherPlayerLeft(e.player);
                break;
            case NetEventType::MasterChanged:
                l->OnMasterChanged(e.player);
                break;
            default:
                return;  // calls, objects and state went to their views
        }
    }
}

void NetworkSystem::LateFrame(World& w) {
    if (!client_.inRoom()) return;
    // Unscaled time keeps updates flowing while the game's time scale is zero.
    double now = w.time().unscaledTime;
    if (now >= nextSerialize_) {
        // Counted from now, not from the missed due time, so a slow frame causes no burst: with
        // the default 0.1 interval, a run at 2.03 makes the next one due at 2.13.
        nextSerialize_ = now + settings_.serializeInterval;
        SerializeOwnViews(w);
    }
    // Comes after serialising, so fresh state can leave in the same frame. With the default
    // intervals about every second send finds the map empty and sends nothing.
    if (now >= nextSend_) {
        nextSend_ = now + settings_.sendInterval;
        for (auto& [view, data] : pendingStates_) client_.SendState(view, data);
        pendingStates_.clear();
    }
}

void NetworkSystem::SerializeOwnViews(World& w) {
    int me = client_.actorNumber();
    for (auto& o : w.objects()) {
        if (o->isTemplate() || o->isDestroyed() || !o->activeInHierarchy()) continue;
        NetworkView* v = o->GetComponent<NetworkView>();
        // Only own views are written; the state of other players' views comes in through Dispatch.
        if (!v || v->ownerActor != me || !v->observed) continue;
        auto* s = dynamic_cast<NetSerializable*>(v->observed.get());
        if (!s) continue;
        NetStream stream(true);
        s->OnSerializeNetworkView(stream);
        // Overwrites an update still waiting for this view, so only the newest state is sent.
        if (stream.count() > 0) pendingStates_[v->viewID] = stream.data();
    }
}

void NetworkSystem::ObjectDestroyed(World&, GameObject& obj) {
    NetworkView* v = obj.GetComponent<NetworkView>();
    // Only the owner reports the loss, so removing another player's object here is not echoed to
    // the service. The test for 0 keeps unowned views out even if the client's own number is 0.
    if (!v || v->ownerActor == 0 || v->ownerActor != client_.actorNumber()) return;
    // Dropped first, so no state follows for a view that has been reported as destroyed.
    pendingStates_.erase(v->viewID);
    client_.DestroyObject(v->viewID);
}

}  // namespace qv::net

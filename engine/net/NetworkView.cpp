#include "engine/net/NetworkView.h"

#include "engine/net/NetworkSystem.h"

namespace qv::net {

bool NetworkView::isMine() const {
    if (ownerActor == 0) return true;
    NetworkSystem* net = NetworkSystem::Current();
    return net && net->client().actorNumber() == ownerActor;
}

bool NetworkView::RPC(const std::string& method, CallTarget target, const MethodArg& arg) {
    NetworkSystem* net = NetworkSystem::Current();
    if (!net || !net->client().inRoom()) return false;
    RoomClient& client = net->client();
    // All runs here at once, as it will on the others when the call arrives.
    bool sent =
        client.Call(viewID, method, target == CallTarget::All ? CallTarget::Others : target, arg);
    if (sent && target == CallTarget::All)
        net->DeliverCall(*this, method, arg, {client.actorNumber(), client.isMasterClient()});
    return sent;
}

}  // namespace qv::net

#pragma once
// Marks an object whose calls and state travel through the room service. Scene objects
// carry fixed view numbers (below 1000), so a call to view 1 on one device reaches view 1
// on the other; objects created over the network get theirs from their creator.
#include <string>

#include "engine/core/Component.h"
#include "engine/net/NetTypes.h"

namespace qv::net {

class NetworkView : public Component {
    QV_COMPONENT(NetworkView)
public:
    int viewID = 0;
    int ownerActor = 0;  // 0: a scene view, owned by nobody
    // The component whose OnSerializeNetworkView is streamed (a NetSerializable).
    Ref<Component> observed;

    template <class V>
    void Reflect(V& v) {
        v("viewID", viewID)("ownerActor", ownerActor)("observed", observed);
    }

    // True for scene views and for network objects this client created.
    bool isMine() const;
    // Calls `method` on this object's components on the other devices (and here for All).
    bool RPC(const std::string& method, CallTarget target, const MethodArg& arg = {});
};

}  // namespace qv::net

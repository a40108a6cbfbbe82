/*
 * Keeps the listener list and the one link shared by the process.
 */
#include "game/race/RoomLink.h"

namespace qv {

namespace {
std::shared_ptr<RoomLink>& SharedLink() {
    static std::shared_ptr<RoomLink> link;
    return link;
}
}  // namespace

// Null and repeated entries are ignored, so an event reaches a listener once.
void RoomLink::AddListener(RoomListener* l) {
    if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end())
        listeners_.push_back(l);
}

void RoomLink::RemoveListener(RoomListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

// The pointer is not owning; SetShared may end its life.
RoomLink* RoomLink::Shared() {
    return SharedLink().get();
}

void RoomLink::SetShared(std::shared_ptr<RoomLink> link) {
    SharedLink() = std::move(link);
}

}  // namespace qv

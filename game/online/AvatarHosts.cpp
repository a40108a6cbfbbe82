/*
 * Builds the host list from Modules on every call, so a changed linkPost or linkChange counts at
 * once, and leaves the decision to protocol::IsTrustedAvatar.
 */
#include "game/online/AvatarHosts.h"

#include <vector>

#include "game/state/Modules.h"
#include "server/protocol/AvatarAddress.h"

namespace qv {

bool IsTrustedAvatarAddress(const std::string& url) {
    const std::vector<std::string> hosts = {Modules::linkPost, Modules::linkChange};
    return protocol::IsTrustedAvatar(url, hosts);
}

}  // namespace qv

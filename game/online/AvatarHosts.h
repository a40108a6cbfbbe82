#pragma once
// Avatar addresses arrive in other players' list rows, so the game fetches only those on
// hosts it already talks to: its score server (which serves the social link's pictures) and
// the change-link server.
#include <string>

namespace qv {

bool IsTrustedAvatarAddress(const std::string& url);

}  // namespace qv

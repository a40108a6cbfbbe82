#pragma once
// Avatar pictures come only from hosts the game and the server both trust: the score
// server's own picture paths and the social link's. Anything else in a list would make every
// viewer's game fetch an address of a stranger's choosing.
#include <string>
#include <string_view>
#include <vector>

namespace qv::protocol {

// "host:port" in lower case, the port filled in from the scheme; empty when `url` is not a
// plain http(s) address or names a user ("http://a@b/").
std::string AddressHost(std::string_view url);

// True when `url` names a picture (a path ending in "/picture", ".png" or ".jpg") and its host is
// one of `hosts`; each entry is an address or a "host:port" ("host" alone allows both
// default ports). Nothing else a trusted host serves, a video say, may stand as an avatar.
bool IsPicturePath(std::string_view url);
bool IsTrustedAvatar(std::string_view url, const std::vector<std::string>& hosts);

}  // namespace qv::protocol

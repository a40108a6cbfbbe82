/*
 * Decides whether an avatar URL may be used: the address is reduced to a lower-case "host:port",
 * its path must look like a picture, and the host must match an entry of the caller's list.
 * Entries go through the same reduction as the URL, so the two compare as plain strings. An empty
 * result from the reduction means the address was refused.
 */
#include "server/protocol/AvatarAddress.h"

#include <cctype>

namespace qv::protocol {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which a plain char can
    // hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '[' ||
           c == ']' || c == ':';
}

}  // namespace

std::string AddressHost(std::string_view url) {
    std::string lower = Lower(url.substr(0, 8));
    std::string_view rest;
    const char* port;
    if (lower.starts_with("https://")) {
        rest = url.substr(8), port = "443";
    } else if (lower.starts_with("http://")) {
        rest = url.substr(7), port = "80";
    } else {
        return {};
    }
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty()) return {};
    for (char c : authority)
        if (!IsHostChar(c)) return {};  // '@', '\\', '%' and the like make hosts ambiguous
    std::string host = Lower(authority);
    size_t bracket = host.rfind(']');
    size_t colon = host.rfind(':');
    // A colon counts as a port mark only after the closing bracket: "[::1]:8080" has a port, while
    // "[::1]" has none and gets the scheme's default.
    bool hasPort = colon != std::string::npos && (bracket == std::string::npos || colon > bracket);
    if (host.front() != '[' && host.find(':') != colon) return {};  // bare IPv6 is not a host
    if (hasPort) {
        std::string_view digits = std::string_view(host).substr(colon + 1);
        if (digits.empty() || digits.size() > 5) return {};
        for (char c : digits)
            if (!std::isdigit(static_cast<unsigned char>(c))) return {};
        if (colon == 0) return {};
        return host;
    }
    return host + ":" + port;
}

bool IsPicturePath(std::string_view url) {
    size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return false;
    std::string_view rest = url.substr(scheme + 3);
    size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return false;
    std::string_view path = rest.substr(slash);
    path = path.substr(0, path.find_first_of("?#"));
    // A percent sign or a dot segment could lead the path somewhere else.
    if (path.find('%') != std::string_view::npos || path.find("/.") != std::string_view::npos)
        return false;
    std::string lower = Lower(path);
    for (const char* end : {"/picture", ".png", ".jpg", ".jpeg"})
        if (lower.size() > std::string_view(end).size() + 1 && lower.ends_with(end)) return true;
    return false;
}

bool IsTrustedAvatar(std::string_view url, const std::vector<std::string>& hosts) {
    std::string host = AddressHost(url);
    if (host.empty() || !IsPicturePath(url)) return false;
    for (const std::string& entry : hosts) {
        if (entry.empty()) continue;
        std::string trusted = AddressHost(entry);
        if (trusted.empty()) trusted = AddressHost("http://" + entry);
        if (trusted.empty()) continue;
        if (trusted == host) return true;
        // A bare host name allows it on either default port.
        bool bare = entry.find("://") == std::string::npos && entry.find(':') == std::string::npos;
        // The entry "cdn" was reduced to "cdn:80" above, so an https avatar, whose host is
        // "cdn:443", can match only here.
        if (bare && (host == Lower(entry) + ":80" || host == Lower(entry) + ":443")) return true;
    }
    return false;
}

}  // namespace qv::protocol

#pragma once
// Serves the social graph and its share pages beside the score scripts.
#include <functional>
#include <string>

namespace qv::score {

class GraphApi;
class HttpRouter;
struct HttpRequest;

// The log-in alone takes a body larger than the scripts' cap: its picture. `clientOf` names
// a request's client address for the per-address limits.
void RouteGraph(HttpRouter& router, GraphApi& api,
                std::function<std::string(const HttpRequest&)> clientOf);

}  // namespace qv::score

#pragma once
// Serves the social graph and its share pages beside the score scripts.
namespace qv::score {

class GraphApi;
class HttpRouter;

// The log-in alone takes a body larger than the scripts' cap: its picture.
void RouteGraph(HttpRouter& router, GraphApi& api);

}  // namespace qv::score

#pragma once
// Serves the social graph and its share pages beside the score scripts.
#include <cstddef>

namespace httplib {
class Server;
}

namespace qv::score {

class GraphApi;

// Also lets log-in bodies (a PNG picture) past the scripts' 8 KiB limit, and only them.
void RouteGraph(httplib::Server& http, GraphApi& api, size_t scriptBodyMax);

}  // namespace qv::score

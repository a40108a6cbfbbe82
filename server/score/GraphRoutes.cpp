#include "server/score/GraphRoutes.h"

#include <httplib.h>

#include <cstddef>
#include <optional>
#include <string>

#include "server/score/GraphApi.h"

namespace qv::score {

namespace {

constexpr char kBearer[] = "Bearer ";

void Send(httplib::Response& res, const GraphAnswer& a) {
    res.status = a.status;
    res.set_content(a.body, a.contentType.c_str());
    // Answers that depend on the token must never be kept by a shared cache.
    const bool picture = a.contentType == "image/png";
    res.set_header("Cache-Control", picture ? "max-age=300" : "no-store");
}

bool IsForm(const httplib::Request& req) {
    return req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded");
}

GraphRequest Parse(const httplib::Request& req) {
    GraphRequest r;
    r.method = req.method;
    r.path = req.path.substr(std::string(GraphApi::kGraphPrefix).size());
    // Our own decoding, so "+" reads as a space as in forms.
    const size_t query = req.target.find('?');
    auto decoded = query == std::string::npos
                       ? std::optional<protocol::Form>(protocol::Form())
                       : protocol::Form::Decode(req.target.substr(query + 1));
    if (decoded) r.query = std::move(*decoded);
    if (req.method == "POST") {
        if (IsForm(req)) {
            if (auto form = protocol::Form::Decode(req.body)) r.form = std::move(*form);
        } else {
            r.body = req.body;
        }
    }
    const std::string auth = req.get_header_value("Authorization");
    if (auth.starts_with(kBearer)) r.token = auth.substr(sizeof kBearer - 1);
    return r;
}

bool IsLogin(const std::string& path) {
    return path == std::string(GraphApi::kGraphPrefix) + "/dialog/login";
}

}  // namespace

void RouteGraph(httplib::Server& http, GraphApi& api, size_t scriptBodyMax) {
    using httplib::Request, httplib::Response;
    http.set_payload_max_length(GraphApi::kLoginBodyMax);
    http.set_pre_routing_handler([scriptBodyMax](const Request& req, Response& res) {
        const size_t limit = IsLogin(req.path) ? GraphApi::kLoginBodyMax : scriptBodyMax;
        const bool chunked = req.get_header_value("Transfer-Encoding") == "chunked";
        if (!chunked && req.get_header_value<uint64_t>("Content-Length") <= limit)
            return httplib::Server::HandlerResponse::Unhandled;
        res.status = 413;
        res.set_content(limit == scriptBodyMax ? "Error: the request is larger than 8 KiB"
                                               : "Error: the picture is larger than 256 KiB",
                        "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    });
    const std::string pattern = std::string(GraphApi::kGraphPrefix) + "/.*";
    auto handle = [&api](const Request& req, Response& res) {
        GraphRequest r = Parse(req);
        if (r.method == "POST" && IsForm(req) && !protocol::Form::Decode(req.body)) {
            res.status = 400;
            res.set_content(R"({"error":{"message":"the body is not a URL-encoded form"}})",
                            "application/json");
            return;
        }
        Send(res, api.Handle(r));
    };
    http.Get(pattern, handle);
    http.Post(pattern, handle);
    http.Get(
        std::string(GraphApi::kSharePrefix) + "([0-9a-f]+)",
        [&api](const Request& req, Response& res) { Send(res, api.SharePage(req.matches[1])); });
}

}  // namespace qv::score

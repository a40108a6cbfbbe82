/*
 * Connects the HTTP router to GraphApi. Each request is copied into a GraphRequest, handled, and
 * its GraphAnswer copied back by Send, so GraphApi needs no HTTP types. Share pages skip the
 * parsing and pass on only the id from the path.
 */
#include "server/score/GraphRoutes.h"

#include <string>

#include "server/score/GraphApi.h"
#include "server/score/http/HttpRouter.h"

namespace qv::score {

namespace {

constexpr char kBearer[] = "Bearer ";

void Send(HttpResponse& res, const GraphAnswer& a) {
    res.status = a.status;
    // The reason is passed on for refusals only.
    if (a.status >= 400) res.reason = a.reason;
    res.contentType = a.contentType;
    res.body = a.body;
    // Answers that depend on the token must never be kept by a shared cache.
    const bool picture = a.contentType == "image/png";
    res.SetHeader("Cache-Control", picture ? "max-age=300" : "no-store");
}

GraphRequest Parse(const HttpRequest& req, const std::string& client) {
    GraphRequest r;
    r.method = req.method;
    r.clientAddress = client;
    // "/graph/me" becomes "/me", the form GraphApi expects.
    r.path = req.path.substr(std::string(GraphApi::kGraphPrefix).size());
    // Our own decoding, so "+" reads as a space as in forms.
    if (auto query = protocol::Form::Decode(req.query)) r.query = std::move(*query);
    if (req.method == "POST") {
        if (req.formFields)
            r.form = *req.formFields;
        else
            r.body = req.body;
    }
    // sizeof counts the terminating zero, hence the - 1. Any other scheme leaves the token empty.
    if (const std::string* auth = req.Header("Authorization"); auth && auth->starts_with(kBearer))
        r.token = auth->substr(sizeof kBearer - 1);
    return r;
}

}  // namespace

void RouteGraph(HttpRouter& router, GraphApi& api,
                std::function<std::string(const HttpRequest&)> clientOf) {
    // Holds the api by reference, so it must outlive the router's handlers; clientOf is copied.
    // Without a clientOf, the request's own address is used.
    auto handle = [&api, clientOf](const HttpRequest& req, HttpResponse& res) {
        Send(res, api.Handle(Parse(req, clientOf ? clientOf(req) : req.clientAddress)));
    };
    const std::string graph = GraphApi::kGraphPrefix;
    router.Add("GET", graph + "/*", handle);
    router.Add("POST", graph + "/*", handle);
    router.Add("POST", graph + "/dialog/login", handle, GraphApi::kLoginBodyMax);
    router.Add("GET", std::string(GraphApi::kSharePrefix) + "*",
               [&api](const HttpRequest& req, HttpResponse& res) {
                   Send(res,
                        api.SharePage(req.path.substr(std::string(GraphApi::kSharePrefix).size())));
               });
}

}  // namespace qv::score

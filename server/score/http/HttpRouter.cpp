/*
 * Picks the handler for a request from a flat list of routes and answers refusals itself. Handle
 * times the work for the observer, while Dispatch finds the route, checks the body size, decodes
 * the query and form fields and only then calls the handler. BodyMax and RunOf use the same
 * lookup, so a transport can ask before it has the body. The list has no lock and lookups return
 * pointers into it, so Add must be finished before requests are served.
 */
#include "server/score/http/HttpRouter.h"

#include <strings.h>

#include <algorithm>
#include <chrono>

namespace qv::score {

// Sizes are compared first because `name` need not end in a null byte, and strncasecmp alone would
// accept a longer key. The result points into `headers` and lasts only until that list changes.
const std::string* FindHeader(const HttpHeaders& headers, std::string_view name) {
    for (const auto& [key, value] : headers)
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0)
            return &value;
    return nullptr;
}

void HttpResponse::Redirect(const std::string& location, int code) {
    status = code;
    SetHeader("Location", location);
    contentType = "text/plain; charset=utf-8";
    body = "Redirecting to " + location;
}

// Replaces a header whose name differs only in letter case, so a second Redirect leaves one
// Location; the spelling already stored stays.
void HttpResponse::SetHeader(std::string name, std::string value) {
    for (auto& [key, old] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            old = std::move(value);
            return;
        }
    headers.emplace_back(std::move(name), std::move(value));
}

void Refuse(HttpResponse& response, int status, const std::string& why) {
    response.Text(status, "Error: " + why);
}

void HttpRouter::Add(std::string method, std::string path, HttpHandler handler, size_t bodyMax,
                     HttpRun run) {
    Route route{std::move(method), std::move(path), false, std::move(handler), bodyMax, run};
    if (route.path.ends_with("/*")) {
        route.path.pop_back();
        route.prefix = true;
    }
    routes_.push_back(std::move(route));
}

bool HttpRouter::Matches(const Route& route, std::string_view path) {
    return route.prefix ? path.starts_with(route.path) : path == route.path;
}

const HttpRouter::Route* HttpRouter::Find(std::string_view method, std::string_view path) const {
    // Exact paths win over prefixes, so a route can be carved out of a folder.
    const Route* prefix = nullptr;
    for (const Route& route : routes_) {
        if (route.method != method || !Matches(route, path)) continue;
        if (!route.prefix) return &route;
        // The longest prefix wins: for "/a/b/c", "/a/b/" beats "/a/" in whichever order they were
        // added.
        if (!prefix || route.path.size() > prefix->path.size()) prefix = &route;
    }
    return prefix;
}

size_t HttpRouter::BodyMax(std::string_view method, std::string_view path) const {
    const Route* route = Find(method, path);
    return route ? route->bodyMax : kDefaultBodyMax;
}

HttpRun HttpRouter::RunOf(std::string_view method, std::string_view path) const {
    if (method == "HEAD" && !Find(method, path)) method = "GET";
    const Route* route = Find(method, path);
    // Refusals (404, 405, 413) are quick.
    return route ? route->run : HttpRun::Inline;
}

size_t HttpRouter::LargestBodyMax() const {
    size_t largest = kDefaultBodyMax;
    for (const Route& route : routes_) largest = std::max(largest, route.bodyMax);
    return largest;
}

static bool IsFormBody(const HttpRequest& request) {
    const std::string* type = request.Header("Content-Type");
    if (!type) return true;
    std::string_view t = *type;
    t = t.substr(0, t.find(';'));
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t.size() == 33 && strncasecmp(t.data(), "application/x-www-form-urlencoded", 33) == 0;
}

void HttpRouter::Handle(HttpRequest& request, HttpResponse& response) const {
    if (!observer_) return Dispatch(request, response);
    auto began = std::chrono::steady_clock::now();
    Dispatch(request, response);
    observer_(request, response,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
}

void HttpRouter::Dispatch(HttpRequest& request, HttpResponse& response) const {
    std::string_view method = request.method;
    // A GET route also answers HEAD unless HEAD has its own route. Only this local view changes,
    // so the handler still sees "HEAD" in request.method.
    if (method == "HEAD" && !Find(method, request.path)) method = "GET";
    const Route* route = Find(method, request.path);
    if (!route) {
        std::string allow;
        for (const Route& r : routes_)
            if (Matches(r, request.path) && allow.find(r.method) == std::string::npos)
                allow += (allow.empty() ? "" : ", ") + r.method;
        if (allow.empty()) return Refuse(response, 404, "not found");
        response.SetHeader("Allow", allow);
        return Refuse(response, 405, "method not allowed");
    }
    if (request.body.size() > route->bodyMax)
        return Refuse(
            response, 413,
            "the request body is larger than " + std::to_string(route->bodyMax / 1024) + " KiB");
    auto query = protocol::Form::Decode(request.query);
    if (!query) return Refuse(response, 400, "the query is not URL-encoded");
    request.queryFields = std::move(*query);
    // A body that fails to decode still reaches the handler, unlike a bad query, which ends in a
    // 400 above.
    if (IsFormBody(request)) request.formFields = protocol::Form::Decode(request.body);
    route->handler(request, response);
}

}  // namespace qv::score

/*
 * Finds the route for a request's method and path, has it answered and reports finished answers to
 * the observer. Handle, HandleQuick and CheckUpload differ only in the stage they pass on.
 * Observed times the call and turns exceptions into a 500, and Dispatch either refuses or fills in
 * the fields and picks the callback. A request whose quick answer declined goes through Dispatch a
 * second time when it is given to Handle.
 */
#include "server/score/http/HttpRouter.h"

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

namespace qv::score {

// The pointer leads into `headers` and holds until they change; null means absent, and of
// duplicates the first wins. Sizes are compared because strncasecmp alone would accept a longer
// key that merely begins with `name`.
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

void HttpResponse::SetHeader(std::string name, std::string value) {
    // Names match whatever their case, so setting "location" after "Location" replaces the value
    // and keeps the first spelling and place.
    for (auto& [key, old] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            old = std::move(value);
            return;
        }
    headers.emplace_back(std::move(name), std::move(value));
}

void Refuse(HttpResponse& response, int status, const std::string& why) {
    response.Text(status, "Error: " + why);
    // The bare text, without the "Error: " that goes in front of it for the client.
    response.reason = why;
}

void HttpRouter::Add(std::string method, std::string path, HttpHandler handler, size_t bodyMax,
                     HttpRun run) {
    Route route{std::move(method), std::move(path), false, std::move(handler), {}, bodyMax, run};
    if (route.path.ends_with("/*")) {
        route.path.pop_back();
        route.prefix = true;
    }
    routes_.push_back(std::move(route));
}

void HttpRouter::AddQuick(std::string method, std::string path, HttpQuick quick,
                          HttpHandler handler) {
    Add(std::move(method), std::move(path), std::move(handler), kDefaultBodyMax, HttpRun::Inline);
    // Add has just pushed this route, so it is the last one.
    routes_.back().quick = std::move(quick);
}

void HttpRouter::AddUpload(std::string method, std::string path, HttpQuick check,
                           HttpHandler handler, size_t bodyMax) {
    Add(std::move(method), std::move(path), std::move(handler), bodyMax, HttpRun::Upload);
    routes_.back().quick = std::move(check);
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
        // The longest prefix wins whatever the order of registration: "/a/b/c" goes to "/a/b/"
        // rather than "/a/". Of equal ones the earlier stays.
        if (!prefix || route.path.size() > prefix->path.size()) prefix = &route;
    }
    return prefix;
}

size_t HttpRouter::BodyMax(std::string_view method, std::string_view path) const {
    const Route* route = Find(method, path);
    return route ? route->bodyMax : kDefaultBodyMax;
}

HttpRun HttpRouter::RunOf(std::string_view method, std::string_view path) const {
    // HEAD borrows the GET route unless it has one of its own. Dispatch applies the same rule, so
    // both settle on the same route.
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

// A request without a Content-Type counts as a form. Parameters after ';' are cut off, so a
// charset does not spoil the match.
static bool IsFormBody(const HttpRequest& request) {
    const std::string* type = request.Header("Content-Type");
    if (!type) return true;
    std::string_view t = *type;
    t = t.substr(0, t.find(';'));
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t.size() == 33 && strncasecmp(t.data(), "application/x-www-form-urlencoded", 33) == 0;
}

void HttpRouter::Handle(HttpRequest& request, HttpResponse& response) const {
    Observed(request, response, Stage::Full);
}

bool HttpRouter::HandleQuick(HttpRequest& request, HttpResponse& response) const {
    return Observed(request, response, Stage::Quick);
}

bool HttpRouter::CheckUpload(HttpRequest& request, HttpResponse& response) const {
    return Observed(request, response, Stage::Check);
}

// A declined quick answer or a passed check is no answer yet, so the observer sees neither.
bool HttpRouter::Observed(HttpRequest& request, HttpResponse& response, Stage stage) const {
    auto began = std::chrono::steady_clock::now();
    bool answered = true;
    try {
        answered = Dispatch(request, response, stage);
    } catch (const std::exception& e) {
        // Drops whatever the handler had already filled in, so nothing half-made goes out with the
        // 500.
        response = {};
        Refuse(response, 500, "internal error");
        if (thrown_)
            thrown_(request, e.what());
        else
            std::fprintf(stderr, "http: %s %s threw: %s\n", request.method.c_str(),
                         request.path.c_str(), e.what());
    }
    // `answered` true is a finished answer in the Full and Quick stages, but in the Check stage it
    // is false that means a refusal was written, hence the comparison.
    if (observer_ && answered != (stage == Stage::Check))
        observer_(request, response,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    return answered;
}

bool HttpRouter::Dispatch(HttpRequest& request, HttpResponse& response, Stage stage) const {
    std::string_view method = request.method;
    if (method == "HEAD" && !Find(method, request.path)) method = "GET";
    const Route* route = Find(method, request.path);
    const bool refusedIs = stage != Stage::Check;  // what a refusal returns
    if (!route) {
        std::string allow;
        // Collects the methods that do serve this path, each once, such as "GET, POST". An empty
        // list means that no route knows the path, which makes it a 404 instead of a 405.
        for (const Route& r : routes_)
            if (Matches(r, request.path) && allow.find(r.method) == std::string::npos)
                allow += (allow.empty() ? "" : ", ") + r.method;
        if (allow.empty()) return Refuse(response, 404, "not found"), refusedIs;
        response.SetHeader("Allow", allow);
        return Refuse(response, 405, "method not allowed"), refusedIs;
    }
    // A body of exactly the cap passes; with the default cap, 8193 bytes are refused as larger
    // than 8 KiB.
    if (request.body.size() > route->bodyMax)
        return Refuse(response, 413,
                      "the request body is larger than " + std::to_string(route->bodyMax / 1024) +
                          " KiB"),
               refusedIs;
    auto query = protocol::Form::Decode(request.query);
    if (!query) return Refuse(response, 400, "the query is not URL-encoded"), refusedIs;
    request.queryFields = std::move(*query);
    // A spooled body stays in its file and is not parsed. A body that fails to decode is not
    // refused here, unlike a bad query.
    if (IsFormBody(request) && request.bodyFile.empty() && stage != Stage::Check)
        request.formFields = protocol::Form::Decode(request.body);
    if (stage == Stage::Check) return !route->quick || route->quick(request, response);
    if (stage == Stage::Quick && route->quick) return route->quick(request, response);
    // Reached in the Quick stage too when the route has no quick callback: an Inline route added
    // with plain Add answers through its handler.
    route->handler(request, response);
    return true;
}

}  // namespace qv::score

// Routing of requests to the score server's handlers, without a transport.
#include <gtest/gtest.h>

#include "server/score/http/HttpRouter.h"

namespace qv::test {
namespace {

using score::HttpRequest;
using score::HttpResponse;

// The handlers write their tag into seen through a reference, so the string must outlive the
// router. The body they return tells whether the router had parsed a form.
score::HttpRouter MakeRouter(std::string& seen) {
    score::HttpRouter router;
    auto tag = [&seen](const char* name) {
        return [&seen, name](const HttpRequest& q, HttpResponse& s) {
            seen = name;
            s.Text(200, q.formFields ? "form" : "raw");
        };
    };
    router.Add("POST", "/a.php", tag("a"));
    router.Add("GET", "/a.php", tag("a-get"));
    router.Add("GET", "/graph/*", tag("graph"));
    // Added after the wildcard that also matches it, so the exact path has to win whatever the
    // order.
    router.Add("GET", "/graph/me", tag("me"));
    // This route has its own body cap of 1 MiB instead of the default.
    router.Add("POST", "/upload", tag("upload"), 1 << 20);
    return router;
}

// Splits the path at the "?" as a transport would and calls the router directly. Without a "?",
// find gives npos and substr keeps the whole path. An empty type sends no Content-Type header.
HttpResponse Route(const score::HttpRouter& router, std::string method, std::string path,
                   std::string body = {}, std::string type = {}) {
    HttpRequest request;
    request.method = std::move(method);
    size_t q = path.find('?');
    request.path = path.substr(0, q);
    if (q != std::string::npos) request.query = path.substr(q + 1);
    request.body = std::move(body);
    if (!type.empty()) request.headers.emplace_back("content-type", type);
    HttpResponse response;
    router.Handle(request, response);
    return response;
}

TEST(HttpRouter, PicksTheRouteByMethodAndPath) {
    std::string seen;
    score::HttpRouter router = MakeRouter(seen);
    struct Case {
        const char *method, *path, *route;
        int status;
    } cases[] = {
        {"POST", "/a.php", "a", 200},     {"GET", "/a.php", "a-get", 200},
        {"HEAD", "/a.php", "a-get", 200}, {"GET", "/graph/12/friends", "graph", 200},
        {"GET", "/graph/me", "me", 200},  {"DELETE", "/a.php", "", 405},
        {"GET", "/b.php", "", 404},       {"GET", "/graph", "", 404},
    };
    for (const Case& c : cases) {
        // Without this, the tag of an earlier case could remain and hide a handler that did not
        // run.
        seen.clear();
        HttpResponse r = Route(router, c.method, c.path);
        EXPECT_EQ(r.status, c.status) << c.method << " " << c.path;
        EXPECT_EQ(seen, c.route) << c.method << " " << c.path;
    }
    HttpResponse wrong = Route(router, "PUT", "/a.php");
    // Looked up in two spellings because header names do not depend on case; the methods are
    // listed in the order they were added.
    ASSERT_NE(score::FindHeader(wrong.headers, "allow"), nullptr);
    EXPECT_EQ(*score::FindHeader(wrong.headers, "Allow"), "POST, GET");
}

TEST(HttpRouter, CapsBodiesPerRouteAndReadsFormsOnlyWhenTheyAreForms) {
    std::string seen;
    score::HttpRouter router = MakeRouter(seen);
    EXPECT_EQ(router.BodyMax("POST", "/a.php"), score::kDefaultBodyMax);
    EXPECT_EQ(router.BodyMax("POST", "/upload"), 1u << 20);
    // A path without a route falls back to the default cap.
    EXPECT_EQ(router.BodyMax("POST", "/nowhere"), score::kDefaultBodyMax);
    // 8 * 1024 + 1 is one byte over the default cap, while 9000 bytes pass on the route with the
    // larger one.
    EXPECT_EQ(Route(router, "POST", "/a.php", std::string(8 * 1024 + 1, 'x')).status, 413);
    EXPECT_EQ(Route(router, "POST", "/upload", std::string(9000, 'x')).status, 200);

    // A body without a content type is tried as a form.
    EXPECT_EQ(Route(router, "POST", "/a.php", "x=1").body, "form");
    EXPECT_EQ(
        Route(router, "POST", "/a.php", "x=1", "application/x-www-form-urlencoded; charset=utf-8")
            .body,
        "form");
    // "%zz" is no valid escape. In a body it only means that the handler gets no form fields, but
    // in the query it refuses the request with 400.
    EXPECT_EQ(Route(router, "POST", "/a.php", "x=%zz").body, "raw");
    EXPECT_EQ(Route(router, "POST", "/a.php", "x=1", "application/json").body, "raw");
    EXPECT_EQ(Route(router, "GET", "/a.php?x=%zz").status, 400);
}

}  // namespace
}  // namespace qv::test

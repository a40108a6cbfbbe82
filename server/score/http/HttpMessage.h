#pragma once
// One HTTP exchange as the score server's handlers see it, the same whichever transport
// carried it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/protocol/Form.h"

namespace qv::score {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// First header of that name, compared without case; null when absent.
const std::string* FindHeader(const HttpHeaders& headers, std::string_view name);

struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string target;  // as sent: path and query
    std::string path;    // percent-decoded, without the query
    std::string query;   // the raw text after '?'
    protocol::Form queryFields;
    // The body read as a URL-encoded form; empty when the body is not one (another content
    // type, or a broken escape).
    std::optional<protocol::Form> formFields;
    HttpHeaders headers;
    std::string body;
    std::string clientAddress;  // the peer's IP address as text
    // An upload route's body, spooled to this file as it arrived (`body` stays empty). The
    // handler may move it away; whatever is left is removed after the handler returns.
    std::string bodyFile;

    const std::string* Header(std::string_view name) const { return FindHeader(headers, name); }
    // A query field, or null.
    const std::string* Param(std::string_view name) const { return queryFields.Find(name); }
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    HttpHeaders headers;
    std::string body;
    // When set, the body is this file's content, sent from disk a piece at a time.
    std::string bodyFile;
    // Why a request was refused, for the counters; never sent.
    std::string reason;
    // Work for the worker once the answer is on its way (a cache refresh, say).
    std::function<void()> after;

    void Text(int code, std::string text) {
        status = code;
        contentType = "text/plain; charset=utf-8";
        body = std::move(text);
    }
    void Redirect(const std::string& location, int code = 302);
    void SetHeader(std::string name, std::string value);
};

}  // namespace qv::score

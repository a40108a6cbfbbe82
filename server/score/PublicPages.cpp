/*
 * Renders the leaderboards and player pages as plain HTML and registers their routes. A handler
 * checks the path and page number, fetches rows through the caller's PublicPageSource, and passes
 * them to a Render function that returns the whole page as a string. The Render functions do no
 * I/O and rely on checked arguments, so the handlers' checks must come first. Rendered pages and
 * 404 answers get a short public cache lifetime, while a failed read answers 503 with no-store.
 */
#include "server/score/PublicPages.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "server/score/HtmlText.h"
#include "server/score/Videos.h"
#include "server/score/http/HttpRouter.h"

namespace qv::score {

namespace {

const char* TitleOf(Board board) {
    switch (board) {
        case Board::World:
            return "World best";
        case Board::Country:
            return "Country best";
        case Board::Race:
            return "Race winners";
    }
    return "";
}

// Gives the board's own route for the pager links. The country goes in unencoded, which works
// because the country route lets through only two capital letters.
std::string BoardPath(Board board, const std::string& country) {
    switch (board) {
        case Board::World:
            return "/boards/world";
        case Board::Country:
            return "/boards/country/" + country;
        case Board::Race:
            return "/boards/races";
    }
    return "/";
}

// Leaves the body element open, so each caller must append the closing tags. The title is escaped
// here; callers pass plain text, since escaping twice would show entities to the reader.
std::string Head(const std::string& title) {
    std::string t = HtmlEscape(title);
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
           "<title>" +
           t +
           " - Quorvane</title><link rel=\"stylesheet\" href=\"/style.css\"></head><body>"
           "<nav><a href=\"/boards/world\">World</a><a href=\"/boards/races\">Races</a></nav>"
           "<h1>" +
           t + "</h1>\n";
}

std::string Thousands(int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the count of digits left is a multiple of three. For
        // 1234567 that is at i = 1 (six left) and i = 4 (three left), giving 1,234,567; i > 0
        // stops a leading comma on 123.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

// The page number from ?page=N; 0 when it is not a number from 1 up.
int PageOf(const HttpRequest& req) {
    const std::string* p = req.Param("page");
    // No parameter means the first page, unlike a malformed one, which gives 0 and so a 404.
    if (!p) return 1;
    int page = 0;
    // from_chars reports overflow through ec and stops at the first character it cannot use, so
    // the end check refuses 2x; 0 and -3 parse but fail the lower bound.
    auto [end, ec] = std::from_chars(p->data(), p->data() + p->size(), page);
    if (ec != std::errc() || end != p->data() + p->size() || page < 1) return 0;
    return page;
}

void Html(HttpResponse& res, int status, std::string body) {
    res.status = status;
    res.contentType = "text/html; charset=utf-8";
    res.body = std::move(body);
    res.SetHeader("Cache-Control", "public, max-age=" + std::to_string(kPageCacheSeconds));
}

void NotFound(HttpResponse& res, const std::string& why) {
    Html(res, 404,
         Head("Not found") + "<p class=\"note\">" + HtmlEscape(why) + "</p></body></html>\n");
    res.reason = why;
}

}  // namespace

// Encodes byte by byte, so UTF-8 names need no decoding: a space, 0x20, becomes %20, and the bytes
// C3 A9 become %C3%A9. A slash is encoded too, which keeps the name a single path segment.
std::string PlayerPath(const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "/players/";
    // The bytes must be unsigned: a negative value would be undefined in isalnum and would make c
    // >> 4 a negative index into hex.
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// page must be at least 1, because page - 1 becomes an unsigned offset. The board handler also
// refuses pages past the end before calling this.
std::string RenderBoardPage(Board board, const std::string& country,
                            const std::vector<protocol::ListRow>& rows, int page) {
    std::string title = TitleOf(board);
    if (board == Board::Country) title += " - " + country;
    std::string html = Head(title);
    // Rounds up: 51 rows make (51 + 24) / 25 = 3 pages, and no rows still make one, so an empty
    // board can be shown. The board handler repeats this formula, and the two must stay alike.
    int pages = std::max(1, static_cast<int>((rows.size() + kPageRows - 1) / kPageRows));
    size_t first = static_cast<size_t>(page - 1) * kPageRows;
    if (rows.empty()) {
        html += "<p class=\"note\">No scores yet.</p>";
    } else {
        html += "<table><thead><tr><th>#</th><th>Player</th><th class=\"num\">";
        html += board == Board::Race ? "Wins" : "Score";
        html += "</th></tr></thead><tbody>\n";
        // Ranks come from the index in the whole list, so page 2 starts at i = 25 with rank 26.
        // Rows keep the order they were given in; nothing is sorted here.
        for (size_t i = first; i < rows.size() && i < first + kPageRows; ++i) {
            const auto& row = rows[i];
            html += "<tr><td class=\"rank\">" + std::to_string(i + 1) + "</td><td><a href=\"" +
                    PlayerPath(row.name) + "\">" + HtmlEscape(row.name) +
                    "</a></td><td class=\"num\">" + Thousands(row.score) + "</td></tr>\n";
        }
        html += "</tbody></table>";
    }
    std::string path = BoardPath(board, country);
    html += "<p class=\"pager\">";
    if (page > 1)
        html +=
            "<a href=\"" + path + "?page=" + std::to_string(page - 1) + "\">&larr; Previous</a>";
    html += "<span>Page " + std::to_string(page) + " of " + std::to_string(pages) + "</span>";
    if (page < pages)
        html += "<a href=\"" + path + "?page=" + std::to_string(page + 1) + "\">Next &rarr;</a>";
    html += "</p></body></html>\n";
    return html;
}

std::string RenderPlayerPage(const std::string& name, const std::vector<PlayerRecord>& players) {
    std::string html = Head(name);
    if (players.empty())
        return html + "<p class=\"note\">No player by that name.</p></body></html>\n";
    // Several devices may post under one name; each is its own row on the boards too.
    html +=
        "<table><thead><tr><th class=\"num\">Best score</th><th class=\"num\">Race wins</th>"
        "<th class=\"num\">Races lost</th><th>Country</th></tr></thead><tbody>\n";
    for (const auto& p : players) {
        // The dash is markup and must stay unescaped, while a stored country is escaped.
        std::string country = p.country.empty()
                                  ? std::string("&ndash;")
                                  : "<a href=\"/boards/country/" + HtmlEscape(p.country) + "\">" +
                                        HtmlEscape(p.country) + "</a>";
        html += "<tr><td class=\"num\">" + Thousands(p.score) + "</td><td class=\"num\">" +
                Thousands(p.wins) + "</td><td class=\"num\">" + Thousands(p.losses) + "</td><td>" +
                country + "</td></tr>\n";
    }
    return html + "</tbody></table></body></html>\n";
}

const std::string& PublicStyleSheet() {
    // Built once on first use, which C++ makes thread-safe, and shared by reference afterwards.
    static const std::string css =
        "body{margin:0 auto;max-width:720px;padding:0 12px 24px;background:#1b1340;color:#f4e9d8;"
        "font-family:'DejaVu Sans',sans-serif}nav{padding:12px 0}nav a{margin-right:18px}"
        "a{color:#7fd4ff;text-decoration:none}a:hover{text-decoration:underline}"
        "h1{color:#ffc93c;font-size:32px;margin:8px 0 16px}"
        "table{width:100%;border-collapse:collapse;font-size:18px}"
        "th{color:#ffc93c;text-align:left;border-bottom:2px solid #ffc93c;padding:6px}"
        "td{padding:6px;border-bottom:1px solid #33296b}tbody tr:nth-child(odd){background:#241a52}"
        ".num,th.num{text-align:right;font-variant-numeric:tabular-nums}.rank{width:3em;color:#"
        "b8aee0}"
        ".pager{display:flex;justify-content:space-between;margin-top:16px}"
        ".note{font-size:20px}\n";
    return css;
}

void AddPublicPages(HttpRouter& router, PublicPageSource source) {
    // Shared by the three board routes. It holds its own copy of source, and each route copies the
    // lambda, so the handlers stay usable after AddPublicPages returns.
    auto board = [source](Board b, const std::string& country, const HttpRequest& req,
                          HttpResponse& res) {
        int page = PageOf(req);
        if (page == 0) return NotFound(res, "There is no such page.");
        std::vector<protocol::ListRow> rows;
        if (std::string error = source.board(b, country, rows); !error.empty()) {
            Html(res, 503,
                 Head("Try again soon") +
                     "<p class=\"note\">The boards cannot be read just now.</p></body></html>\n");
            // Html has just set a public lifetime, so no-store has to come after it; a passing
            // failure should not linger in caches.
            res.SetHeader("Cache-Control", "no-store");
            res.reason = "the boards cannot be read";
            return;
        }
        int pages = std::max(1, static_cast<int>((rows.size() + kPageRows - 1) / kPageRows));
        // The page count is known only once the rows are read, so this check cannot join the one
        // above.
        if (page > pages) return NotFound(res, "There is no such page.");
        Html(res, 200, RenderBoardPage(b, country, rows, page));
    };
    const auto inlineRun = HttpRun::OnWorkers;  // a page may need the database
    router.Add(
        "GET", "/boards/world",
        [board](const HttpRequest& q, HttpResponse& s) { board(Board::World, "", q, s); },
        kDefaultBodyMax, inlineRun);
    router.Add(
        "GET", "/boards/races",
        [board](const HttpRequest& q, HttpResponse& s) { board(Board::Race, "", q, s); },
        kDefaultBodyMax, inlineRun);
    router.Add(
        "GET", "/boards/country/*",
        [board](const HttpRequest& q, HttpResponse& s) {
            std::string code = q.path.substr(std::string("/boards/country/").size());
            // The size test comes first, so both characters exist when they are read. Lower case
            // is refused, not converted: /boards/country/fr is a 404.
            bool valid = code.size() == 2 && std::isupper(static_cast<unsigned char>(code[0])) &&
                         std::isupper(static_cast<unsigned char>(code[1]));
            if (!valid)
                return NotFound(s, "Countries are two capital letters, as in /boards/country/FR.");
            board(Board::Country, code, q, s);
        },
        kDefaultBodyMax, inlineRun);
    router.Add("GET", "/players/*", [source](const HttpRequest& q, HttpResponse& s) {
        std::string name = q.path.substr(std::string("/players/").size());
        std::vector<PlayerRecord> players;
        // The limit is in bytes and is tested before the lookup, so overlong names never reach the
        // source.
        if (name.empty() || name.size() > 128) return NotFound(s, "No player by that name.");
        if (std::string error = source.players(name, players); !error.empty()) {
            Html(s, 503,
                 Head("Try again soon") +
                     "<p class=\"note\">Players cannot be read just now.</p></body></html>\n");
            s.SetHeader("Cache-Control", "no-store");
            s.reason = "players cannot be read";
            return;
        }
        Html(s, players.empty() ? 404 : 200, RenderPlayerPage(name, players));
    });
    router.Add(
        "GET", "/style.css",
        [](const HttpRequest&, HttpResponse& s) {
            s.status = 200;
            s.contentType = "text/css; charset=utf-8";
            s.body = PublicStyleSheet();
            // The stylesheet may be kept for an hour, far longer than the pages, so new markup can
            // meet an old stylesheet for that long.
            s.SetHeader("Cache-Control", "public, max-age=3600");
        },
        kDefaultBodyMax, inlineRun);
    router.Add(
        "GET", "/", [](const HttpRequest&, HttpResponse& s) { s.Redirect("/boards/world", 302); },
        kDefaultBodyMax, inlineRun);
}

}  // namespace qv::score

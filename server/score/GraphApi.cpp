/*
 * Answers the HTTP requests of a small social graph: accounts, pictures, friends, scores and
 * shares. Handle splits the path, lets login and public pictures through, then turns the access
 * token into an account and passes that account to the method for the route, so those methods can
 * rely on `me` being the caller. SharePage is a separate entry that needs no token. Store errors
 * go through StoreFailed, which logs the detail and answers a plain 503, while costly or guessable
 * actions first spend an allowance through Take.
 */
#include "server/score/GraphApi.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "server/protocol/NameRule.h"
#include "server/protocol/ScoreProtocol.h"
#include "server/score/GraphPicture.h"
#include "server/score/GraphTokens.h"
#include "server/score/ScoreForms.h"
#include "server/score/SharePage.h"

namespace qv::score {

namespace {

using nlohmann::json;

constexpr size_t kFirstNameMax = 64;  // bytes
constexpr size_t kMessageMax = 200;
// Tries at creating an account, each with new random values.
constexpr int kCreateAttempts = 3;

GraphAnswer Json(const json& value, int status = 200) {
    return {status, "application/json", value.dump(), {}};
}

// The bool picks the type: 401 and 403 give "OAuthException", other statuses
// "GraphMethodException". The message is also kept in `reason`, beside the JSON body.
GraphAnswer Error(int status, const std::string& message) {
    static constexpr const char* kTypes[] = {"GraphMethodException", "OAuthException"};
    const bool auth = status == 401 || status == 403;
    GraphAnswer answer =
        Json({{"error", {{"message", message}, {"type", kTypes[auth]}, {"code", status}}}}, status);
    answer.reason = message;
    return answer;
}

// The non-empty pieces between separators.
std::vector<std::string> Split(const std::string& text, char separator) {
    // Empty pieces vanish, so "/me/scores", "me/scores/" and "me//scores" all give {"me",
    // "scores"}, and "/" gives an empty list.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find(separator, i);
        if (j == std::string::npos) j = text.size();
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

// Printable text: valid UTF-8 without control characters.
bool IsCleanText(const std::string& s, size_t maxBytes) {
    // Empty text passes, so a caller that needs some content must check for it separately. The
    // size is compared first, which bounds the scans after it.
    if (s.size() > maxBytes || !IsValidUtf8(s)) return false;
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

// Accepts digits only, so a sign, a space or a decimal point fails. Ten digits at most keep the
// sum far inside int64_t before it meets the limit; leading zeros count as digits, so "0000000042"
// is 42 but one more zero is refused. `out` is left alone on failure.
bool ReadScore(const std::string& s, int64_t& out) {
    if (s.empty() || s.size() > 10) return false;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v >= kScoreLimit) return false;
    out = v;
    return true;
}

// A missing field and an empty one look the same to the caller. The result refers into `form` or
// to the static empty string, so it must not outlive the form.
const std::string& FieldOr(const protocol::Form& form, const char* name) {
    static const std::string empty;
    const std::string* v = form.Find(name);
    return v ? *v : empty;
}

json ScoreEntry(const SocialAccount& a) {
    return {{"score", a.score.value_or(0)}, {"user", {{"name", a.firstName}, {"id", a.id}}}};
}

GraphAnswer Png(const std::string& png) {
    return {200, "image/png", png, {}};
}

}  // namespace

GraphApi::GraphApi(GraphStore& store, std::string publicBase)
    : store_(store), publicBase_(std::move(publicBase)) {
    // A default that callers may replace; StoreFailed also accepts an empty function and then logs
    // nothing.
    logError = [](const std::string& e) { std::fprintf(stderr, "social graph: %s\n", e.c_str()); };
}

// Returns true when the caller may go on; otherwise `refusal` holds the answer to send, 429 for a
// spent allowance or 503 when the count could not be read. Without limits_ everything is allowed.
// A negative `amount` gives units back.
bool GraphApi::Take(const std::string& key, std::chrono::seconds window, int limit, int amount,
                    GraphAnswer& refusal, const char* why) {
    if (!limits_) return true;
    bool allowed = false;
    auto now = clock_ ? clock_() : std::chrono::system_clock::now();
    if (std::string e = limits_->Take(key, window, amount, limit, now, allowed); !e.empty()) {
        refusal = StoreFailed(e);
        return false;
    }
    if (!allowed) refusal = Error(429, why);
    return allowed;
}

GraphAnswer GraphApi::StoreFailed(const std::string& error) {
    if (logError) logError(error);
    return Error(503, "the social graph is not available, try again later");
}

// The order of the checks matters: routes above the token check are open to anyone, those below it
// need a known account. A known path with a method it does not take ends in the 404 at the bottom.
GraphAnswer GraphApi::Handle(const GraphRequest& r) {
    const std::vector<std::string> s = Split(r.path, '/');
    const bool get = r.method == "GET", post = r.method == "POST";
    // Has to come before the token check, since a new device has no token yet.
    if (s.size() == 2 && s[0] == "dialog" && s[1] == "login" && post) return Login(r);
    // Pictures are public: they appear on every board of the score server too.
    if (s.size() == 2 && s[1] == "picture" && get && s[0] != "me") return PictureOf(s[0]);

    if (r.token.empty()) return Error(401, "an access token is required");
    // The shape is checked before hashing, so malformed tokens cost no database query. The answer
    // is the same as for an unknown token.
    if (!IsTokenShaped(r.token)) return Error(401, "the access token is not valid");
    std::optional<SocialAccount> me;
    // The store is asked by the token's hash and is not given the token itself.
    if (std::string e = store_.ByToken(HashToken(r.token), me); !e.empty()) return StoreFailed(e);
    if (!me) return Error(401, "the access token is not valid");

    if (s.size() == 1 && s[0] == "me" && get) return Me(*me);
    if (s.size() == 2 && s[0] == "me" && s[1] == "picture" && get) return PictureOf(me->id);
    if (s.size() == 2 && s[1] == "scores") {
        if (post) {
            // Writing is allowed under "me" or the caller's own id; PostScore then uses the
            // token's account, not the path.
            if (s[0] == "me" || s[0] == me->id) return PostScore(*me, r);
            return Error(403, "scores can only be stored for the token's own account");
        }
        // Tested before the general case, which would take "app" for an account id.
        if (s[0] == "app" && get) return AppScores(*me);
        if (get) return ScoresOf(*me, s[0] == "me" ? me->id : s[0]);
    }
    if (s.size() == 2 && s[0] == "me" && s[1] == "friends") {
        if (get) return FriendList(*me);
        if (post) return AddFriend(*me, r);
    }
    if (s.size() == 2 && s[0] == "me" && s[1] == "apprequests" && post) return AppRequest(*me, r);
    if (s.size() == 2 && s[0] == "me" && s[1] == "shares" && post) return Share(*me, r);
    return Error(404, "unknown path");
}

// Signs in a known device or creates an account. The cheap checks of name and picture come first,
// then the token decides: a known one updates its profile and spends no allowance, while a
// missing, malformed or unknown one leads to a new account under the address's daily limit.
GraphAnswer GraphApi::Login(const GraphRequest& r) {
    // The name comes in the query and the picture as the body (image/png).
    const std::string& sent = FieldOr(r.query, "first_name");
    if (!IsCleanText(sent, kFirstNameMax))
        return Error(400, "first_name must be UTF-8 text of at most 64 bytes");
    // Stored by the name rule every server shares; nothing visible left is no name.
    std::string name;
    // The name can come out empty even when the sent text was not, so emptiness is tested on the
    // cleaned name.
    protocol::CleanName(sent, kFirstNameMax, name);
    if (name.empty()) return Error(400, "first_name is missing");
    // Every check that can refuse comes before the picture is decoded, the costly part.
    std::string png, error;
    if (std::string e = CheckPicture(r.body); !e.empty()) return Error(400, e);

    // The same device logging in again keeps its account; an unknown token starts a new one.
    if (IsTokenShaped(r.token)) {
        std::optional<SocialAccount> known;
        if (std::string e = store_.ByToken(HashToken(r.token), known); !e.empty())
            return StoreFailed(e);
        if (known) {
            // A busy decoder is a passing state and gives 503, so the client may try again; other
            // failures lie in the picture and give 400.
            if (std::string e = ReencodePicture(r.body, png); !e.empty())
                return Error(e == kPictureBusy ? 503 : 400, e);
            if (std::string e = store_.UpdateProfile(known->id, name, png); !e.empty())
                return StoreFailed(e);
            return Json({{"access_token", r.token}, {"id", known->id}});
        }
    }
    const std::string accountsKey = "accounts:" + r.clientAddress;
    GraphAnswer refusal;
    // Spent before the picture is decoded, so an address over its limit cannot make the server do
    // that work.
    if (!Take(accountsKey, std::chrono::hours(24), kNewAccountsPerAddressDay, 1, refusal,
              "too many new accounts from this address today"))
        return refusal;
    if (std::string e = ReencodePicture(r.body, png); !e.empty()) {
        // No account came of it, so the unit taken above is given back. The result is ignored
        // because the picture error is what the client must see.
        Take(accountsKey, std::chrono::hours(24), kNewAccountsPerAddressDay, -1, refusal, "");
        return Error(e == kPictureBusy ? 503 : 400, e);
    }
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        // Id, friend code and token are all drawn anew on each try, so a clash in one of them is
        // not repeated. Only the hash goes to the store, which makes this answer the client's one
        // chance to learn the token.
        SocialAccount account{NewAccountId(), name, NewFriendCode(), std::nullopt};
        const std::string token = NewAccessToken();
        error = store_.Create(account, HashToken(token), png);
        if (error.empty()) return Json({{"access_token", token}, {"id", account.id}});
    }
    return StoreFailed(error);  // three random collisions in a row: the store is failing
}

GraphAnswer GraphApi::Me(const SocialAccount& me) {
    return Json({{"id", me.id}, {"first_name", me.firstName}, {"friend_code", me.friendCode}});
}

// Used for the public route and for "me". The shape check keeps malformed ids away from the store,
// and an empty picture is taken to mean that there is no such account.
GraphAnswer GraphApi::PictureOf(const std::string& id) {
    if (!IsAccountIdShaped(id)) return Error(404, "unknown user");
    std::string png;
    if (std::string e = store_.Picture(id, png); !e.empty()) return StoreFailed(e);
    if (png.empty()) return Error(404, "unknown user");
    return Png(png);
}

// Reads the caller's own scores or a friend's. A malformed id skips the query and gets the same
// 403 as a stranger's, so the answer does not tell whether an account exists.
GraphAnswer GraphApi::ScoresOf(const SocialAccount& me, const std::string& id) {
    if (id != me.id) {
        bool friends = false;
        if (IsAccountIdShaped(id))
            if (std::string e = store_.AreFriends(me.id, id, friends); !e.empty())
                return StoreFailed(e);
        if (!friends) return Error(403, "only the player's own and friends' scores can be read");
    }
    std::optional<SocialAccount> who;
    if (std::string e = store_.ById(id, who); !e.empty()) return StoreFailed(e);
    json data = json::array();
    // An account without a score gives an empty `data` list, not an entry with 0.
    if (who && who->score) data.push_back(ScoreEntry(*who));
    return Json({{"data", data}});
}

// Missing, empty and malformed scores all fail in ReadScore and give the same 400, before the
// store is touched.
GraphAnswer GraphApi::PostScore(const SocialAccount& me, const GraphRequest& r) {
    int64_t score = 0;
    if (!ReadScore(FieldOr(r.form, "score"), score))
        return Error(400, "score must be a whole number from 0 below 1000000000");
    if (std::string e = store_.RaiseScore(me.id, score); !e.empty()) return StoreFailed(e);
    return Json({{"success", true}});
}

GraphAnswer GraphApi::AppScores(const SocialAccount& me) {
    std::vector<SocialAccount> rows;
    if (std::string e = store_.ScoresWithFriends(me.id, kFriendScoresMax, rows); !e.empty())
        return StoreFailed(e);
    json data = json::array();
    // An account without a score that the store includes is shown with 0, by ScoreEntry.
    for (const SocialAccount& a : rows) data.push_back(ScoreEntry(a));
    return Json({{"data", data}});
}

// Lists confirmed friends under `data` and players still waiting for this one's answer under
// `requests`. Both queries must succeed; if the second fails, the client gets a 503 and no partial
// list.
GraphAnswer GraphApi::FriendList(const SocialAccount& me) {
    std::vector<SocialAccount> friends;
    if (std::string e = store_.Friends(me.id, friends); !e.empty()) return StoreFailed(e);
    json data = json::array();
    for (const SocialAccount& f : friends) data.push_back({{"id", f.id}, {"name", f.firstName}});
    std::vector<SocialAccount> asking;
    if (std::string e = store_.FriendRequests(me.id, asking); !e.empty()) return StoreFailed(e);
    json requests = json::array();
    for (const SocialAccount& f : asking) requests.push_back({{"id", f.id}, {"name", f.firstName}});
    return Json({{"data", data}, {"requests", requests}, {"friend_code", me.friendCode}});
}

// Both allowances are spent before the lookup, so wrong codes count as much as right ones and
// guessing is bounded per account and per address. A code that is empty or too long is refused
// earlier and costs nothing. When the account's allowance is used up, the address is not charged.
GraphAnswer GraphApi::AddFriend(const SocialAccount& me, const GraphRequest& r) {
    const std::string code = NormalizeFriendCode(FieldOr(r.form, "code"));
    if (code.empty() || code.size() > 16) return Error(400, "code is missing");
    GraphAnswer refusal;
    const char* tooMany = "too many friend codes tried, try again in an hour";
    if (!Take("code-account:" + me.id, std::chrono::hours(1), kCodeTriesPerAccountHour, 1, refusal,
              tooMany) ||
        !Take("code-address:" + r.clientAddress, std::chrono::hours(1), kCodeTriesPerAddressHour, 1,
              refusal, tooMany))
        return refusal;
    std::optional<SocialAccount> other;
    if (std::string e = store_.ByCode(code, other); !e.empty()) return StoreFailed(e);
    if (!other) return Error(404, "no player has this friend code");
    // Known only after the lookup, since codes are compared by the store and accounts here by id.
    if (other->id == me.id) return Error(400, "this is your own friend code");
    bool mutual = false;
    if (std::string e = store_.AskFriend(me.id, other->id, mutual); !e.empty())
        return StoreFailed(e);
    // Until the other player enters this player's code too, the request shows a name only.
    return Json({{"id", other->id}, {"name", other->firstName}, {"pending", !mutual}});
}

// Checks the texts and the recipients, then answers with a new request id and the accepted list.
// One id that is malformed or not a friend refuses the whole request.
GraphAnswer GraphApi::AppRequest(const SocialAccount& me, const GraphRequest& r) {
    const std::string& message = FieldOr(r.form, "message");
    const std::string& title = FieldOr(r.form, "title");
    const std::string& data = FieldOr(r.form, "data");
    if (!IsCleanText(message, kMessageMax) || !IsCleanText(title, kMessageMax) ||
        !IsCleanText(data, kMessageMax))
        return Error(400, "message, title and data must be UTF-8 texts of at most 200 bytes");
    std::set<std::string> seen;
    std::string to;
    for (const std::string& id : Split(FieldOr(r.form, "to"), ',')) {
        bool friends = false;
        if (IsAccountIdShaped(id))
            if (std::string e = store_.AreFriends(me.id, id, friends); !e.empty())
                return StoreFailed(e);
        if (!friends) return Error(400, "a request can only go to friends");
        // Repeats are dropped and do not count towards the maximum: when a and b are friends,
        // "a,b,a" gives "a,b".
        if (!seen.insert(id).second) continue;
        if (seen.size() > kRecipientsMax) return Error(400, "at most 100 recipients");
        if (!to.empty()) to += ',';
        to += id;
    }
    if (to.empty()) return Error(400, "to names no friend");
    return Json({{"request", NewShareId()}, {"to", to}});
}

// What a share shows is made here, from the sharer's account alone: the words the client sent
// are not shown, and the picture and the link are this server's own.
GraphAnswer GraphApi::Share(const SocialAccount& me, const GraphRequest& r) {
    (void)r;
    GraphAnswer refusal;
    if (!Take("shares:" + me.id, std::chrono::hours(24), kSharesPerAccountDay, 1, refusal,
              "too many shares today"))
        return refusal;
    // Only the id and the account are filled in; SharePage looks up the rest when the page is
    // opened.
    SocialShare share{NewShareId(), me.id, "", "", "", ""};
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    if (std::string e = store_.SaveShare(share, now); !e.empty()) return StoreFailed(e);
    // Adding 1 skips the first character of kSharePrefix when it is joined to the base; SharePage
    // builds pageUrl the same way, so the two must change together.
    return Json({{"id", share.id}, {"url", PublicBase() + (kSharePrefix + 1) + share.id}});
}

// A malformed id skips the query and ends in the same 404 as an unknown one. Name and score are
// read at each view, so the page shows the sharer's present values, not those at the time of
// sharing.
GraphAnswer GraphApi::SharePage(const std::string& id) {
    std::optional<SocialShare> share;
    if (IsShareIdShaped(id))
        if (std::string e = store_.FindShare(id, share); !e.empty()) return StoreFailed(e);
    if (!share) return {404, "text/plain; charset=utf-8", "Error: unknown share", "unknown share"};
    std::optional<SocialAccount> sharer;
    if (std::string e = store_.ById(share->account, sharer); !e.empty()) return StoreFailed(e);
    const std::string base = PublicBase();
    SharePageText page;
    // The share may outlast its account; the page then shows a neutral name and no score.
    page.sharerName = sharer ? sharer->firstName : "A player";
    page.score = sharer ? sharer->score : std::nullopt;
    page.pageUrl = base + (kSharePrefix + 1) + share->id;
    page.pictureUrl = base + protocol::kIconGame;
    page.playUrl = base + protocol::kChangeLink + "?index=0";
    return {200, "text/html; charset=utf-8", RenderSharePage(page), {}};
}

}  // namespace qv::score

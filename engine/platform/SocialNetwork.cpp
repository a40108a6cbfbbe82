/*
 * Talks to the game's graph server: log-in, plain API calls, link shares and app requests.
 * Requests that go through SendLogin or API are queued as a Pending, and FrameStart later hands
 * their results to the handlers, so replies need the frame loop to run. ShareLink and AppRequest
 * are chains of such steps, each started from the handler of the one before, with log-in first
 * when needed. The token and account id are kept in a file, read at construction and rewritten by
 * a successful log-in, and the token goes out as a header with each request.
 */
#include "engine/platform/SocialNetwork.h"

#include <cctype>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/HttpSystem.h"

namespace qv {

namespace {

// The limit handed to the file reader. A token line of 64 characters and an id line of at most 32
// take 98 bytes with their line ends, so there is ample room for stray characters.
constexpr size_t kTokenFileMax = 1024;

bool IsHex64(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The graph's own message for a refused request, else the transfer's error.
std::string ErrorOf(const HttpRequest& r, const SocialJson& json) {
    // The transfer decides: without an error there, an "error" object in the body is ignored.
    if (r.error().empty()) return {};
    if (json.is_object() && json.contains("error") && json["error"].is_object()) {
        const SocialJson& e = json["error"];
        if (e.contains("message") && e["message"].is_string())
            return r.error() + ": " + e["message"].get<std::string>();
    }
    return r.error();
}

// Yields an empty string when the key is missing or its value is no string, so a numeric id reads
// as absent.
std::string Text(const SocialJson& json, const char* key) {
    if (!json.is_object() || !json.contains(key) || !json[key].is_string()) return {};
    return json[key].get<std::string>();
}

}  // namespace

// One request on its way and its handler. A null request stands for one that could not be sent;
// FrameStart answers it with an error.
struct SocialNetwork::Pending {
    std::shared_ptr<HttpRequest> request;
    std::function<void(const SocialGraphResult&)> done;
};

SocialNetwork::SocialNetwork(std::string dataDir) : tokenPath_(dataDir + "/social-token") {
    AtomicFile::RemoveLeftovers(tokenPath_);
    LoadToken();
}

// Defined here because destroying the queued Pending objects needs their full type.
SocialNetwork::~SocialNetwork() = default;

SocialNetwork* SocialNetwork::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<SocialNetwork>() : nullptr;
}

// The callback is not called from here but at the next FrameStart.
void SocialNetwork::Init(const SocialSettings& settings, std::string,
                         std::function<void()> onInitComplete) {
    settings_ = settings;
    initDone_ = std::move(onInitComplete);
    initialized_ = true;
}

void SocialNetwork::LoadToken() {
    std::string text, error;
    switch (AtomicFile::Read(tokenPath_, text, kTokenFileMax, error)) {
        case AtomicFile::ReadResult::ok:
            break;
        case AtomicFile::ReadResult::missing:
            if (AtomicFile::IsDanglingLink(tokenPath_))
                std::fprintf(stderr,
                             "social network: %s is a link to a missing file; logged "
                             "out for this session\n",
                             tokenPath_.c_str());
            // No file is the normal logged-out state, so only a dangling link is worth a message.
            return;
        default:
            // Kept as it is: once readable again it logs in to the same account.
            std::fprintf(stderr,
                         "social network: log-in not read (%s); logged out for this "
                         "session, the file is kept\n",
                         error.c_str());
            return;
    }
    std::string token, id;
    if (!ParseTokenFile(text, token, id)) {
        std::fprintf(stderr,
                     "social network: %s is damaged; logged out until the next "
                     "log-in\n",
                     tokenPath_.c_str());
        return;
    }
    // Set only after the whole file passed, so token and id always come from the same log-in.
    token_ = std::move(token);
    userId_ = std::move(id);
}

// Expects the token on the first non-blank line and the account id on the second. The outputs are
// written only on success.
bool SocialNetwork::ParseTokenFile(std::string_view text, std::string& token, std::string& id) {
    // Editors and copies add byte order marks, CR line ends, spaces and padding NULs.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string> lines;
    // Blank lines do not count and reading stops after two filled ones, so whatever follows is
    // ignored. Without a final newline the line ends at the end of the text, and start = end + 1
    // then ends the loop.
    for (size_t start = 0; start < text.size() && lines.size() < 2;) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line;
        for (char c : text.substr(start, end - start))
            if (c != '\r' && c != ' ' && c != '\t' && c != '\0') line += c;
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    if (lines.size() < 2) return false;
    // Lowered first, so a token in capitals still passes the lowercase check below.
    for (char& c : lines[0]) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!IsHex64(lines[0]) || lines[1].size() > 32) return false;
    for (char c : lines[1])
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    token = lines[0];
    id = lines[1];
    return true;
}

// Writes the two lines that ParseTokenFile reads back: token, then id.
bool SocialNetwork::SaveToken(const std::string& token, const std::string& id, std::string& error) {
    return AtomicFile::Write(tokenPath_, token + "\n" + id + "\n", true, error) ==
           AtomicFile::WriteResult::ok;
}

void SocialNetwork::LogOut() {
    token_.clear();
    userId_.clear();
    // Without this the next start would log in again from the file. The result is ignored, as
    // there may be no file.
    std::remove(tokenPath_.c_str());
}

HttpHeaders SocialNetwork::AuthHeaders() const {
    if (token_.empty()) return {};
    return {"Authorization: Bearer " + token_};
}

void SocialNetwork::LogInWithReadPermissions(std::vector<std::string>,
                                             std::function<void(const SocialLoginResult&)> done) {
    LogIn(std::move(done));
}

// Opens no dialog and sends nothing: it reports the present state, and the handler runs before
// this returns.
void SocialNetwork::LogInWithPublishPermissions(
    std::vector<std::string>, std::function<void(const SocialLoginResult&)> done) {
    // Our graph grants publishing with the account itself.
    SocialLoginResult result;
    result.loggedIn = IsLoggedIn();
    if (!result.loggedIn) result.error = "not logged in";
    if (done) done(result);
}

// Without dialogs or a graph address the attempt counts as cancelled, not failed, and the handler
// is called right away. The reason is printed only once.
void SocialNetwork::LogIn(std::function<void(const SocialLoginResult&)> done) {
    if (!dialogs_ || settings_.graphUrl.empty()) {
        if (!warnedUnavailable_)
            std::fprintf(stderr, "social network: not available here (%s)\n",
                         dialogs_ ? "no graph address" : "no dialogs");
        warnedUnavailable_ = true;
        if (done) done({"", true, IsLoggedIn()});
        return;
    }
    // An empty answer means the player gave none, which is reported as cancelled with no error.
    dialogs_->AskLogin([this, done](std::optional<SocialDialogs::LoginAnswer> answer) {
        if (!answer) {
            if (done) done({"", true, IsLoggedIn()});
            return;
        }
        SendLogin(*answer, done);
    });
}

// A failed log-in leaves the earlier token and id in place, so a result can carry an error while
// loggedIn still reports the earlier account.
void SocialNetwork::SendLogin(const SocialDialogs::LoginAnswer& answer,
                              std::function<void(const SocialLoginResult&)> done) {
    auto pending = std::make_unique<Pending>();
    // Without an HTTP system the request stays null and the handler gets its error from
    // FrameStart.
    if (HttpSystem* http = HttpSystem::Current())
        pending->request = http->client().PostData(
            settings_.graphUrl + "/dialog/login?first_name=" + HttpForm::Escape(answer.firstName),
            std::string(answer.png.begin(), answer.png.end()), "image/png", AuthHeaders());
    pending->done = [this, done](const SocialGraphResult& r) {
        SocialLoginResult result;
        const std::string token = Text(r.json, "access_token"), id = Text(r.json, "id");
        // An answer that arrived without error still needs a well-formed token and an id. The
        // transfer's own error takes precedence over this message.
        if (r.error.empty() && (!IsHex64(token) || id.empty()))
            result.error = "the log-in answer carries no token";
        else
            result.error = r.error;
        // Saved before it is taken into use: a log-in that cannot be stored is reported as failed
        // and not adopted for the session either.
        if (result.error.empty() && !SaveToken(token, id, result.error))
            result.error = "cannot keep the log-in: " + result.error;
        if (result.error.empty()) {
            token_ = token;
            userId_ = id;
        }
        result.loggedIn = IsLoggedIn();
        if (done) done(result);
    };
    pending_.push_back(std::move(pending));
}

// The handler is not called from here, even when nothing can be sent: the entry is queued with a
// null request and FrameStart reports it as not available. The form is used for POST only.
void SocialNetwork::API(const std::string& path, Method method,
                        std::function<void(const SocialGraphResult&)> done, const HttpForm& form) {
    HttpSystem* http = HttpSystem::Current();
    auto pending = std::make_unique<Pending>();
    pending->done = std::move(done);
    if (http && !settings_.graphUrl.empty()) {
        const std::string url = settings_.graphUrl + path;
        // Any path containing "/picture", such as /me/picture, is fetched with the client's
        // picture flag on.
        const bool picture = path.find("/picture") != std::string::npos;
        pending->request = method == Method::GET ? http->client().Get(url, picture, AuthHeaders())
                                                 : http->client().Post(url, form, AuthHeaders());
    }
    pending_.push_back(std::move(pending));
}

void SocialNetwork::FrameStart(World&) {
    if (initDone_) {
        // Moved out and cleared before the call, so it runs once and may itself call Init with a
        // new callback.
        auto done = std::move(initDone_);
        initDone_ = nullptr;
        done();
    }
    // Handlers may start new requests, so the finished ones are taken out first.
    std::vector<std::unique_ptr<Pending>> finished;
    // Finished entries keep their order. With A done, B running and C never sent, A and C are
    // taken out and B stays. A handler that calls API adds to pending_, which would invalidate the
    // iterators if it ran inside this loop.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!(*it)->request || (*it)->request->isDone()) {
            finished.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : finished) {
        SocialGraphResult result;
        if (!p->request) {
            result.error = "the social network is not available";
        } else {
            const HttpRequest& r = *p->request;
            result.rawText = r.text();
            // The last argument turns exceptions off. Text that is not JSON comes back as
            // discarded and becomes null, so handlers can still look for keys in it; rawText keeps
            // the original.
            result.json = SocialJson::parse(r.text(), nullptr, false);
            if (result.json.is_discarded()) result.json = nullptr;
            result.error = ErrorOf(r, result.json);
            if (r.picture()) result.picture = *r.picture();
            // The token and id stay: a server restored from a backup knows them again.
            if (r.status() == 401 && !token_.empty() && !reportedRefusal_) {
                reportedRefusal_ = true;
                std::fprintf(stderr,
                             "social network: the server refused the log-in of account "
                             "%s (%s); log in again to go on\n",
                             userId_.c_str(), result.error.c_str());
            }
        }
        if (p->done) p->done(result);
    }
}

// Calls then with ("", false) when logged in, with an error text when the log-in failed, or with
// ("", true) when it was cancelled. If already logged in, it runs before this returns.
void SocialNetwork::WhenLoggedIn(std::function<void(std::string, bool)> then) {
    if (IsLoggedIn()) return then("", false);
    LogIn([then](const SocialLoginResult& r) {
        if (!r.error.empty()) return then(r.error, false);
        if (!r.loggedIn) return then("", true);
        then("", false);
    });
}

void SocialNetwork::ShareLink(const std::string& contentUrl, const std::string& title,
                              const std::string& description, const std::string& pictureUrl,
                              std::function<void(const SocialShareResult&)> done) {
    // Everything is captured by value, because the log-in may end many frames after the caller's
    // strings are gone.
    WhenLoggedIn([=, this](std::string error, bool cancelled) {
        if (!error.empty() || cancelled) {
            if (done) done({error, cancelled, ""});
            return;
        }
        HttpForm form;
        form.AddField("link", contentUrl);
        form.AddField("title", title);
        form.AddField("description", description);
        form.AddField("picture", pictureUrl);
        API(
            "/me/shares", Method::POST,
            [done](const SocialGraphResult& r) {
                SocialShareResult result;
                result.error = r.error;
                const std::string url = Text(r.json, "url");
                // The share already exists on the server at this point. If its page cannot be
                // opened, the result carries both the error and the post id.
                if (result.error.empty() && !Application::OpenURL(url))
                    result.error = "cannot open the share page " + url;
                result.postId = Text(r.json, "id");
                if (done) done(result);
            },
            form);
    });
}

// The chain is log-in, friend list, friend picker, then the request itself. Giving up or failing
// before the last step goes through cancel, so such a result is marked cancelled even when it has
// an error text.
void SocialNetwork::AppRequest(const std::string& message, size_t maxRecipients,
                               const std::string& data, const std::string& title,
                               std::function<void(const SocialAppRequestResult&)> done) {
    auto cancel = [done](std::string error) {
        if (done) done({std::move(error), true, R"({"cancelled":true})"});
    };
    WhenLoggedIn([=, this](std::string error, bool cancelled) {
        if (!error.empty() || cancelled || !dialogs_) return cancel(error);
        API("/me/friends", Method::GET, [=, this](const SocialGraphResult& list) {
            if (!list.error.empty()) return cancel(list.error);
            SocialDialogs::FriendPick pick;
            pick.title = title;
            pick.message = message;
            pick.ownCode = Text(list.json, "friend_code");
            pick.maxRecipients = maxRecipients;
            // Tested first because the answer may be null or lack the list; the picker then opens
            // with no friends.
            if (list.json.contains("data") && list.json["data"].is_array())
                for (const SocialJson& f : list.json["data"])
                    pick.friends.push_back({Text(f, "id"), Text(f, "name")});
            // Lets the picker add a friend by code while it is open. The answer comes in a later
            // frame, as an error with no friend or as the new friend with an empty error.
            pick.addFriend = [this](const std::string& code, auto added) {
                HttpForm form;
                form.AddField("code", code);
                API(
                    "/me/friends", Method::POST,
                    [added](const SocialGraphResult& r) {
                        if (!r.error.empty()) return added(r.error, std::nullopt);
                        added("", SocialFriend{Text(r.json, "id"), Text(r.json, "name")});
                    },
                    form);
            };
            // Checked again, since the friend list arrives frames after the first test.
            if (!dialogs_) return cancel("");
            dialogs_->PickFriends(std::move(pick),
                                  [=, this](std::optional<std::vector<std::string>> chosen) {
                                      // Picking nobody counts the same as closing the picker.
                                      if (!chosen || chosen->empty()) return cancel("");
                                      std::string to;
                                      // Ids are joined with commas: 12 and 34 give "12,34".
                                      for (const std::string& id : *chosen)
                                          to += (to.empty() ? "" : ",") + id;
                                      HttpForm form;
                                      form.AddField("message", message);
                                      form.AddField("title", title);
                                      form.AddField("data", data);
                                      form.AddField("to", to);
                                      API(
                                          "/me/apprequests", Method::POST,
                                          [done](const SocialGraphResult& r) {
                                              if (!done) return;
                                              // A refusal at this last step is a plain error, not
                                              // a cancellation, and comes with an empty JSON
                                              // object in place of the server's text.
                                              if (!r.error.empty())
                                                  return done({r.error, false, "{}"});
                                              done({"", false, r.rawText});
                                          },
                                          form);
                                  });
        });
    });
}

}  // namespace qv

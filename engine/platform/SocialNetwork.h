#pragma once
// The social link's SDK: log-in, the user id, graph requests, sharing a link and app
// requests to friends, spoken over HTTP to the graph our own server serves. Results come
// back on the main thread at the start of a frame. The player answers the SDK's own
// dialogs (log-in, choosing friends) through `SocialDialogs`, which the game's content
// shows; without it those dialogs answer as cancelled.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "engine/platform/Http.h"

namespace qv {

using SocialJson = nlohmann::json;

struct SocialSettings {
    std::string appId, clientToken;
    bool cookie = true, logging = true, status = true, xfbml = false, frictionlessRequests = true;
    std::string graphUrl;  // "http://HOST:PORT/graph"; graph paths are put after it
};

struct SocialLoginResult {
    std::string error;  // empty unless the log-in failed
    bool cancelled = false;
    bool loggedIn = false;  // the state after the attempt
};

struct SocialGraphResult {
    std::string error;    // empty on success
    std::string rawText;  // the answer as it came
    SocialJson json;      // the answer parsed; null when it is not JSON
    std::optional<HttpPicture> picture;
};

struct SocialShareResult {
    std::string error;
    bool cancelled = false;
    std::string postId;
};

struct SocialAppRequestResult {
    std::string error;
    bool cancelled = false;
    std::string rawResult;  // a JSON object; "to" lists the recipients' ids joined by ","
};

struct SocialFriend {
    std::string id, name;
};

class SocialDialogs {
public:
    virtual ~SocialDialogs() = default;

    struct LoginAnswer {
        std::string firstName;
        std::vector<uint8_t> png;  // 128 x 128
    };
    // nullopt: the player closed the dialog.
    virtual void AskLogin(std::function<void(std::optional<LoginAnswer>)> done) = 0;

    // Adds the friend with this code; the step gets an error text or the new friend.
    using AddFriend = std::function<void(
        const std::string& code, std::function<void(std::string, std::optional<SocialFriend>)>)>;
    struct FriendPick {
        std::string title, message, ownCode;
        std::vector<SocialFriend> friends;
        size_t maxRecipients = 0;
        AddFriend addFriend;
    };
    // The chosen friends' ids, or nullopt when the player closed the dialog.
    virtual void PickFriends(FriendPick pick,
                             std::function<void(std::optional<std::vector<std::string>>)> done) = 0;
};

class SocialNetwork : public System {
public:
    // The access token and user id are kept in `dataDir`/social-token (mode 0600).
    explicit SocialNetwork(std::string dataDir);
    ~SocialNetwork() override;
    static SocialNetwork* Current();

    bool IsInitialized() const { return initialized_; }
    // Completes on the next frame.
    void Init(const SocialSettings& settings, std::string locale,
              std::function<void()> onInitComplete);
    void ActivateApp() { ++activations_; }
    int activations() const { return activations_; }

    bool IsLoggedIn() const { return !token_.empty(); }
    std::string UserId() const { return userId_; }
    void LogInWithReadPermissions(std::vector<std::string> permissions,
                                  std::function<void(const SocialLoginResult&)> done);
    void LogInWithPublishPermissions(std::vector<std::string> permissions,
                                     std::function<void(const SocialLoginResult&)> done);
    // Forgets the token on this device; the account stays on the server.
    void LogOut();

    enum class Method { GET, POST };
    void API(const std::string& path, Method method,
             std::function<void(const SocialGraphResult&)> done, const HttpForm& form = {});

    // Opens the share page the graph makes for this link in the system browser.
    void ShareLink(const std::string& contentUrl, const std::string& title,
                   const std::string& description, const std::string& pictureUrl,
                   std::function<void(const SocialShareResult&)> done);
    void AppRequest(const std::string& message, size_t maxRecipients, const std::string& data,
                    const std::string& title,
                    std::function<void(const SocialAppRequestResult&)> done);

    void SetDialogs(SocialDialogs* dialogs) { dialogs_ = dialogs; }
    SocialDialogs* dialogs() const { return dialogs_; }
    const SocialSettings& settings() const { return settings_; }
    size_t pending() const { return pending_.size(); }

    void FrameStart(World&) override;

    // The token (64 hex digits, lowercased) and account id of a social-token file's text.
    static bool ParseTokenFile(std::string_view text, std::string& token, std::string& id);

private:
    struct Pending;
    void LogIn(std::function<void(const SocialLoginResult&)> done);
    void SendLogin(const SocialDialogs::LoginAnswer& answer,
                   std::function<void(const SocialLoginResult&)> done);
    void WhenLoggedIn(std::function<void(std::string error, bool cancelled)> then);
    bool SaveToken(const std::string& token, const std::string& id, std::string& error);
    void LoadToken();
    HttpHeaders AuthHeaders() const;

    std::string tokenPath_;
    SocialSettings settings_;
    bool initialized_ = false;
    std::function<void()> initDone_;
    int activations_ = 0;
    std::string token_, userId_;
    bool reportedRefusal_ = false;
    SocialDialogs* dialogs_ = nullptr;
    std::vector<std::unique_ptr<Pending>> pending_;
    bool warnedUnavailable_ = false;
};

}  // namespace qv

#pragma once
// The social graph the game's social link talks to: log-in, the player's name and picture,
// friends by code, stored scores of the player and friends, app requests and shares. Written
// as functions of a parsed request so any HTTP front end can serve it.
#include <functional>
#include <mutex>
#include <string>

#include "server/protocol/Form.h"
#include "server/score/ClientLimits.h"
#include "server/score/GraphStore.h"

namespace qv::score {

struct GraphRequest {
    std::string method;  // "GET" or "POST"
    std::string path;    // below the graph address: "/me", "/123/scores", "/dialog/login"
    protocol::Form query;
    protocol::Form form;  // a POST's URL-encoded body
    std::string body;     // a POST's body of any other type (the log-in's picture)
    std::string token;    // from "Authorization: Bearer ..."; empty when none came
    std::string clientAddress;
};

struct GraphAnswer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::string reason;  // a refusal's message, for the counters
};

class GraphApi {
public:
    // `publicBase`: "http://HOST:PORT/", where share pages are found.
    GraphApi(GraphStore& store, std::string publicBase);

    static constexpr const char* kGraphPrefix = "/graph";
    static constexpr const char* kSharePrefix = "/share/";
    static constexpr size_t kLoginBodyMax = 256 * 1024;  // the picture
    static constexpr int kFriendScoresMax = 30;
    static constexpr size_t kRecipientsMax = 100;
    // New accounts per client address and day: enough for a family behind one router, too
    // few to fill the database with made-up players.
    static constexpr int kNewAccountsPerAddressDay = 20;
    // Friend codes tried per account and per address in an hour: plenty to type a friend's
    // code wrong a few times, far too few to guess one.
    static constexpr int kCodeTriesPerAccountHour = 20;
    static constexpr int kCodeTriesPerAddressHour = 60;
    static constexpr int kSharesPerAccountDay = 20;

    // The port is known only once the server listens, so this may come after the first request.
    void SetPublicBase(std::string base) {
        std::lock_guard<std::mutex> lock(baseMutex_);
        publicBase_ = std::move(base);
    }

    // Every allowance above is counted here, in the database. Set before serving.
    void SetLimits(ClientLimits* limits,
                   std::function<std::chrono::system_clock::time_point()> clock) {
        limits_ = limits;
        clock_ = std::move(clock);
    }

    GraphAnswer Handle(const GraphRequest& request);
    GraphAnswer SharePage(const std::string& id);

    // Where store failures are reported (stderr by default).
    std::function<void(const std::string&)> logError;

private:
    GraphAnswer Login(const GraphRequest& r);
    GraphAnswer Me(const SocialAccount& me);
    GraphAnswer PictureOf(const std::string& id);
    GraphAnswer ScoresOf(const SocialAccount& me, const std::string& id);
    GraphAnswer PostScore(const SocialAccount& me, const GraphRequest& r);
    GraphAnswer AppScores(const SocialAccount& me);
    GraphAnswer FriendList(const SocialAccount& me);
    GraphAnswer AddFriend(const SocialAccount& me, const GraphRequest& r);
    GraphAnswer AppRequest(const SocialAccount& me, const GraphRequest& r);
    GraphAnswer Share(const SocialAccount& me, const GraphRequest& r);

    GraphAnswer StoreFailed(const std::string& error);
    // False with `refusal` set when `key` has used up `limit` in its window.
    bool Take(const std::string& key, std::chrono::seconds window, int limit, int amount,
              GraphAnswer& refusal, const char* why);

    std::string PublicBase() const {
        std::lock_guard<std::mutex> lock(baseMutex_);
        return publicBase_;
    }

    GraphStore& store_;
    ClientLimits* limits_ = nullptr;
    std::function<std::chrono::system_clock::time_point()> clock_;
    mutable std::mutex baseMutex_;
    std::string publicBase_;
};

}  // namespace qv::score

#pragma once
// The social graph's accounts, friendships, stored scores and shares, in the score server's
// database (the same SQLite file, or the same PostgreSQL database). Safe from any thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/score/SqlDatabase.h"

namespace qv::score {

struct SocialAccount {
    std::string id;
    std::string firstName;
    std::string friendCode;
    std::optional<int64_t> score;  // none until the first score post
};

struct SocialShare {
    std::string id, account, link, title, description, picture;
};

class GraphStore {
public:
    static std::unique_ptr<GraphStore> Open(const std::string& url, std::string& error);

    // Every call returns an error text, empty on success; "not found" leaves `out` empty.
    std::string Create(const SocialAccount& account, const std::string& tokenHash,
                       const std::string& png);
    std::string UpdateProfile(const std::string& id, const std::string& firstName,
                              const std::string& png);
    std::string ByToken(const std::string& tokenHash, std::optional<SocialAccount>& out);
    std::string ById(const std::string& id, std::optional<SocialAccount>& out);
    std::string ByCode(const std::string& code, std::optional<SocialAccount>& out);
    std::string Picture(const std::string& id, std::string& png);

    // `a` asks `b` to be friends; `mutual` when `b` had asked `a` too, which makes them friends.
    std::string AskFriend(const std::string& a, const std::string& b, bool& mutual);
    std::string AreFriends(const std::string& a, const std::string& b, bool& out);
    std::string Friends(const std::string& id, std::vector<SocialAccount>& out);
    // Those who asked `id` and have not been asked back: names and ids only.
    std::string FriendRequests(const std::string& id, std::vector<SocialAccount>& out);
    // Replaces the stored score only when there is none or it is lower.
    std::string RaiseScore(const std::string& id, int64_t score);
    // The account and its friends that have a stored score, best first.
    std::string ScoresWithFriends(const std::string& id, int limit,
                                  std::vector<SocialAccount>& out);

    std::string SaveShare(const SocialShare& share, int64_t time);
    std::string FindShare(const std::string& id, std::optional<SocialShare>& out);

private:
    explicit GraphStore(std::unique_ptr<SqlDatabase> db) : db_(std::move(db)) {}
    std::string One(const char* sql, std::vector<SqlValue> params,
                    std::optional<SocialAccount>& out);
    std::string Many(const char* sql, std::vector<SqlValue> params,
                     std::vector<SocialAccount>& out);
    std::unique_ptr<SqlDatabase> db_;
};

}  // namespace qv::score

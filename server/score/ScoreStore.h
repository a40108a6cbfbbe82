#pragma once
// Where the score server keeps one row per device. ReadBoard may be called from any thread;
// WritePosts and CommitPosts from one thread at a time (the post writer).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/protocol/ListText.h"

namespace qv::score {

// A post that has passed validation.
struct ScorePost {
    std::string idUser;
    std::string name;
    std::string avatar;  // "Null" or an http(s) address
    int64_t score = 0;
    std::string country;  // two upper-case letters; empty keeps the stored country
    int64_t win = 0, lose = 0, fail = 0;
    int64_t time = 0;     // seconds since 1970, when the post arrived
    std::string address;  // the client's IP address, for the limits below
};

// Limits on posts, counted in the store so that every server process on it shares them.
// Windows are fixed: they start at multiples of their length since 1970. 0 turns one off.
struct PostLimits {
    int perDevice = 30;
    int perAddress = 600;  // many players may share one address behind a carrier's NAT
    int64_t windowSeconds = 120;
    int newPlayersPerAddressDay = 1000;  // new rows one address may add in a day (UTC)
};

enum class PostOutcome { Stored, DeviceBusy, AddressBusy, TooManyNewPlayers };

enum class Board { World, Country, Race };

// What a player's public page shows: the stored row of one device under that name.
struct PlayerRecord {
    std::string name;
    std::string avatar;
    std::string country;  // empty when unknown
    int64_t score = 0;
    int64_t wins = 0, losses = 0;
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // Applies the posts in order in one transaction and returns once it is durable; a post
    // past its limits is left out and counted nowhere. `outcomes` gets one entry per post.
    // Error text, empty on success; on failure nothing of the batch is stored.
    virtual std::string WritePosts(std::span<const ScorePost> posts,
                                   std::vector<PostOutcome>& outcomes) = 0;
    // WritePosts split in two for the post writer, so one group's disk sync can run while
    // the next group is written: CommitPosts may return before its commit is durable, and
    // SyncCommits (from another thread, beside CommitPosts) makes every commit that
    // returned before it durable. Stores that cannot split the two sync in CommitPosts.
    virtual std::string CommitPosts(std::span<const ScorePost> posts,
                                    std::vector<PostOutcome>& outcomes) {
        return WritePosts(posts, outcomes);
    }
    virtual std::string SyncCommits() { return {}; }
    // Best rows first; the race board carries the wins in the score field.
    virtual std::string ReadBoard(Board board, std::string_view country, int limit,
                                  std::vector<protocol::ListRow>& rows) = 0;
    virtual std::string CountPlayers(int64_t& count) = 0;
    // The devices posting under exactly `name`, best score first, at most `limit`.
    virtual std::string FindPlayers(std::string_view name, int limit,
                                    std::vector<PlayerRecord>& players) {
        (void)name, (void)limit;
        players.clear();
        return "this store cannot look players up";
    }
    virtual const char* Kind() const = 0;

    void SetLimits(const PostLimits& limits) { limits_ = limits; }

protected:
    PostLimits limits_;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; "sqlite:PATH" or a plain PATH opens
// an SQLite file. Creates the tables when missing. Null with `error` set on failure.
std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& url, std::string& error);

}  // namespace qv::score

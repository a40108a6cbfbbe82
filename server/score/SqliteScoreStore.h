/*
 * Commits and disk syncs are separate steps here: CommitPosts writes a batch through writer_,
 * SyncCommits syncs through walSync_, and WritePosts does both in that order. A caller may thus
 * commit first and sync later, but must not treat posts as durable before the sync succeeds.
 */
#pragma once
// The default store: one SQLite file in WAL mode. One writing connection, and a pool of
// read-only connections so lists never wait for a commit.
#include <memory>
#include <string>

#include "server/score/ConnectionPool.h"
#include "server/score/ScoreStore.h"
#include "server/score/SqliteCheckpointer.h"
#include "server/score/WalSync.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qv::score {

class SqliteScoreStore final : public ScoreStore {
public:
    static std::unique_ptr<SqliteScoreStore> Open(const std::string& path, std::string& error);
    ~SqliteScoreStore() override;

    std::string WritePosts(std::span<const ScorePost> posts,
                           std::vector<PostOutcome>& outcomes) override;
    std::string CommitPosts(std::span<const ScorePost> posts,
                            std::vector<PostOutcome>& outcomes) override;
    std::string SyncCommits() override { return walSync_.Sync(); }
    std::string ReadBoard(Board board, std::string_view country, int limit,
                          std::vector<protocol::ListRow>& rows) override;
    std::string CountPlayers(int64_t& count) override;
    std::string FindPlayers(std::string_view name, int limit,
                            std::vector<PlayerRecord>& players) override;
    const char* Kind() const override { return "sqlite"; }

    // Public so that the free function opening connections in the source file can name it.
    struct Connection;

private:
    explicit SqliteScoreStore(std::string path);
    std::string WriteBatch(std::span<const ScorePost> posts, std::vector<PostOutcome>& outcomes);

    // Declared before walSync_ and readers_, since the first is built from it and the second reads
    // it when opening a connection.
    std::string path_;
    SqliteCheckpointer checkpointer_;
    WalSync walSync_;
    std::unique_ptr<Connection> writer_;
    ConnectionPool<Connection> readers_;
};

}  // namespace qv::score

/*
 * Declares a ScoreStore that can only be obtained through Open, since the constructor is private
 * and failure is reported in the error argument. Reads and writes hand their results back through
 * reference parameters and return an error text.
 */
#pragma once
// The store for several server processes behind a load balancer: PostgreSQL through libpq,
// one writing connection and a pool of reading ones.
#include <memory>
#include <string>

#include "server/score/ConnectionPool.h"
#include "server/score/ScoreStore.h"

namespace qv::score {

class PostgresScoreStore final : public ScoreStore {
public:
    static std::unique_ptr<PostgresScoreStore> Open(const std::string& url, std::string& error);
    ~PostgresScoreStore() override;

    std::string WritePosts(std::span<const ScorePost> posts,
                           std::vector<PostOutcome>& outcomes) override;
    std::string ReadBoard(Board board, std::string_view country, int limit,
                          std::vector<protocol::ListRow>& rows) override;
    std::string CountPlayers(int64_t& count) override;
    std::string FindPlayers(std::string_view name, int limit,
                            std::vector<PlayerRecord>& players) override;
    const char* Kind() const override { return "postgresql"; }

    // Only declared here, so this header needs none of libpq's types.
    struct Connection;

private:
    explicit PostgresScoreStore(std::string url);
    std::string WriteOnce(std::span<const ScorePost> posts, std::vector<PostOutcome>& outcomes,
                          bool& retry);

    std::string url_;
    // Destroying this needs the complete Connection type, so the destructor must be defined where
    // that type is known.
    std::unique_ptr<Connection> writer_;
    ConnectionPool<Connection> readers_;
};

}  // namespace qv::score

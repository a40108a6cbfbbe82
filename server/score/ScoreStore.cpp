/*
 * Picks the storage backend by the address prefix and returns the opened store, or null with the
 * reason in `error`.
 */
#include "server/score/ScoreStore.h"

#include "server/score/PostgresScoreStore.h"
#include "server/score/SqliteScoreStore.h"

namespace qv::score {

std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& url, std::string& error) {
    if (url.starts_with("postgresql://") || url.starts_with("postgres://"))
        return PostgresScoreStore::Open(url, error);
    // "sqlite:a.db" gives "a.db"; an address without the prefix is the path itself.
    std::string path = url.starts_with("sqlite:") ? url.substr(7) : url;
    if (path.empty()) {
        error = "no database file given";
        return nullptr;
    }
    return SqliteScoreStore::Open(path, error);
}

}  // namespace qv::score

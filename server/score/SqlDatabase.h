#pragma once
// A plain SQL connection for the social graph's tables, which see little traffic next to the
// score posts: one connection behind a lock, statements with $1, $2 ... parameters bound as
// text, answers as text. SQLite and PostgreSQL both speak it.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv::score {

using SqlValue = std::optional<std::string>;  // nullopt is SQL NULL
using SqlRow = std::vector<SqlValue>;

class SqlDatabase {
public:
    virtual ~SqlDatabase() = default;
    // Runs one statement; rows (when given) receive its result. Error text, empty on success.
    virtual std::string Run(std::string_view sql, std::span<const SqlValue> params,
                            std::vector<SqlRow>* rows = nullptr) = 0;
    // Runs several statements without parameters (the schema).
    virtual std::string Script(std::string_view sql) = 0;
};

// The same address forms as OpenScoreStore.
std::unique_ptr<SqlDatabase> OpenSqlDatabase(const std::string& url, std::string& error);

}  // namespace qv::score

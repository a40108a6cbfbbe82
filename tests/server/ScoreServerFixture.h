#pragma once
// A real score server on 127.0.0.1 with a real database: an SQLite file in a fresh temporary
// directory, or a fresh schema in the PostgreSQL named by QV_PG_URL.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "server/protocol/Form.h"
#include "server/score/ScoreServer.h"

namespace qv::test {

struct Reply {
    int status = 0;  // 0 when no answer came
    std::string body;
    std::string contentType;
    std::string location;
};

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A schema of its own in the test database, dropped again at the end.
class PostgresSchema {
public:
    explicit PostgresSchema(const std::string& baseUrl);
    ~PostgresSchema();
    const std::string& url() const { return url_; }
    const std::string& error() const { return error_; }

private:
    std::string baseUrl_, name_, url_, error_;
};

class ScoreServerFixture : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts (or restarts) the server on a free port with `config`.
    void StartServer();
    score::ScoreServerConfig config;
    score::ScoreServer server;

    Reply Send(const std::string& script, const std::string& body) const;
    Reply Send(const std::string& script, const protocol::Form& form) const {
        return Send(script, form.Encode());
    }
    Reply Get(const std::string& path) const;

    static protocol::Form PostForm(const std::string& id, const std::string& name, int64_t score,
                                   const std::string& country = "Null", int win = 0, int lose = 0,
                                   int fail = 0, const std::string& avatar = "Null");
    Reply PostScore(const std::string& id, const std::string& name, int64_t score,
                    const std::string& country = "Null", int win = 0, int lose = 0, int fail = 0,
                    const std::string& avatar = "Null") const {
        return Send("PostScoreQV.php", PostForm(id, name, score, country, win, lose, fail, avatar));
    }
    std::string World(int limit = 30) const;
    std::string Country(const std::string& country, int limit = 30) const;
    std::string Race(int limit = 30) const;

    // The time the server sees; tests move it to change the day or pass the rate window.
    std::shared_ptr<std::atomic<int64_t>> clockSeconds;
    void AdvanceClock(std::chrono::seconds s) { *clockSeconds += s.count(); }

    std::unique_ptr<TempDir> dir;
    std::unique_ptr<PostgresSchema> schema;
};

std::string BackendName(const ::testing::TestParamInfo<std::string>& info);

}  // namespace qv::test

/*
 * Sets up a fresh database and a running score server for each test, and gives the tests short
 * helpers for posting scores and reading lists over HTTP. SetUp fills the shared config, with a
 * clock the test can move, and StartServer starts the server from it, so a test that changes
 * config must call StartServer again. TearDown stops the server before its schema and directory go
 * away. Requests that get no answer come back as a Reply with status 0.
 */
#include "ScoreServerFixture.h"

#include <httplib.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace qv::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-score-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so it needs a writable string. On failure path_
    // stays empty, which SetUp checks and the destructor takes as nothing to delete.
    if (char* made = mkdtemp(pattern.data())) path_ = made;
}

TempDir::~TempDir() {
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// Returns an empty string on success, otherwise the database's message. PGRES_COMMAND_OK is the
// result of statements that return no rows, so this is not suited to queries.
static std::string RunSql(const std::string& url, const std::string& sql) {
    PGconn* db = PQconnectdb(url.c_str());
    PQsetNoticeProcessor(
        db, [](void*, const char*) {}, nullptr);
    std::string error;
    if (PQstatus(db) != CONNECTION_OK) {
        error = PQerrorMessage(db);
    } else {
        PGresult* r = PQexec(db, sql.c_str());
        if (PQresultStatus(r) != PGRES_COMMAND_OK) error = PQerrorMessage(db);
        PQclear(r);
    }
    // libpq wants PQfinish after a failed connection attempt too, so both branches end here.
    PQfinish(db);
    return error;
}

PostgresSchema::PostgresSchema(const std::string& baseUrl) : baseUrl_(baseUrl) {
    static std::atomic<int> counter{0};
    // The process id separates test runs going on at the same time, the counter separates schemas
    // within one process.
    name_ = "qv_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    error_ = RunSql(baseUrl_, "CREATE SCHEMA " + name_);
    // The search path travels in the connection URL, so connections opened with it use this schema
    // without naming it. The equals sign inside the value must be written %3D; the suffix reads,
    // for example, ?options=-csearch_path%3Dqv_test_41_0.
    url_ = baseUrl_ + (baseUrl_.find('?') == std::string::npos ? "?" : "&") +
           "options=-csearch_path%3D" + name_;
}

PostgresSchema::~PostgresSchema() {
    if (error_.empty()) RunSql(baseUrl_, "DROP SCHEMA " + name_ + " CASCADE");
}

void ScoreServerFixture::SetUp() {
    dir = std::make_unique<TempDir>();
    ASSERT_FALSE(dir->path().empty());
    config = {};
    config.port = 0;
    config.dataDir = dir->path();
    config.storeUrl = "https://store.example/quorvane";
    config.avatarHosts = {"cdn.example", "a.example"};
    // This is 20:26:40 UTC, so the 121 seconds some tests add stay within the same day.
    clockSeconds = std::make_shared<std::atomic<int64_t>>(1'780'000'000);  // 2026-05-28
    // The lambda holds its own share of the counter, so the server's clock follows AdvanceClock
    // without a restart.
    config.clock = [seconds = clockSeconds] {
        return std::chrono::system_clock::time_point(std::chrono::seconds(seconds->load()));
    };
    if (GetParam() == "postgresql") {
        const char* url = std::getenv("QV_PG_URL");
        if (!url || !*url) GTEST_SKIP() << "QV_PG_URL is not set (scripts/start-postgres.sh)";
        schema = std::make_unique<PostgresSchema>(url);
        ASSERT_EQ(schema->error(), "");
        config.db = schema->url();
    }
    StartServer();
}

void ScoreServerFixture::TearDown() {
    server.Stop();
    schema.reset();
    dir.reset();
}

void ScoreServerFixture::StartServer() {
    // With port 0 a restart may pick another port, so clients made before this call must not be
    // reused.
    server.Stop();
    ASSERT_EQ(server.Start(config), "");
}

Reply ScoreServerFixture::Send(const std::string& script, const std::string& body) const {
    httplib::Client client("127.0.0.1", server.port());
    client.set_tcp_nodelay(true);
    auto res = client.Post(("/" + script).c_str(), body, "application/x-www-form-urlencoded");
    if (!res) return {};
    return {res->status, res->body, res->get_header_value("Content-Type"), ""};
}

Reply ScoreServerFixture::Get(const std::string& path) const {
    httplib::Client client("127.0.0.1", server.port());
    client.set_tcp_nodelay(true);
    auto res = client.Get(("/" + path).c_str());
    if (!res) return {};
    return {res->status, res->body, res->get_header_value("Content-Type"),
            res->get_header_value("Location")};
}

protocol::Form ScoreServerFixture::PostForm(const std::string& id, const std::string& name,
                                            int64_t score, const std::string& country, int win,
                                            int lose, int fail, const std::string& avatar) {
    protocol::Form form;
    form.Add("table", "useQuorvane")
        .Add("idUser", id)
        .Add("name", name)
        .Add("avatar", avatar)
        .Add("score", std::to_string(score))
        .Add("country", country)
        .Add("win", std::to_string(win))
        .Add("lose", std::to_string(lose))
        .Add("fail", std::to_string(fail));
    return form;
}

static protocol::Form ListForm(int limit) {
    protocol::Form form;
    form.Add("table", "useQuorvane").Add("limit", std::to_string(limit));
    return form;
}

std::string ScoreServerFixture::World(int limit) const {
    return Send("GetScoreQV.php", ListForm(limit)).body;
}

std::string ScoreServerFixture::Country(const std::string& country, int limit) const {
    return Send("GetScoreCountryQV.php", ListForm(limit).Add("country", country)).body;
}

std::string ScoreServerFixture::Race(int limit) const {
    return Send("GetDataMultiplayerQV.php", ListForm(limit)).body;
}

std::string BackendName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

}  // namespace qv::test

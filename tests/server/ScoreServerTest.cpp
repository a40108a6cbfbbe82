// The score scripts over HTTP against a real database, once per storage back end.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <csignal>
#include <filesystem>

#include <random>
#include <thread>

#include "ScoreServerFixture.h"
#include "server/protocol/ListText.h"
#include "server/protocol/Records.h"

namespace qv::test {
namespace {

using ScoreServerTest = ScoreServerFixture;

// Scores are posted out of order to show that the lists sort them. Country codes match in either
// case: "vn" is listed under VN, and asking for "us" finds US. "Null" is accepted as a country but
// lists nobody.
TEST_P(ScoreServerTest, ListsAnswerInTheGamesFormat) {
    EXPECT_EQ(World(), "null");
    EXPECT_EQ(Race(), "null");
    ASSERT_EQ(PostScore("dev-a", "Ann", 1200, "VN", 2, 1, 0).body, "Done");
    ASSERT_EQ(PostScore("dev-b", "Bao", 3400, "vn", 0, 0, 0, "https://cdn.example/b.png").body,
              "Done");
    ASSERT_EQ(PostScore("dev-c", "Cy", 2100, "US", 5, 0, 1).body, "Done");

    EXPECT_EQ(World(), "Bao;https://cdn.example/b.png;3400\nCy;Null;2100\nAnn;Null;1200");
    EXPECT_EQ(Country("VN"), "Bao;https://cdn.example/b.png;3400\nAnn;Null;1200");
    EXPECT_EQ(Country("us"), "Cy;Null;2100");
    EXPECT_EQ(Country("FR"), "null");
    EXPECT_EQ(Country("Null"), "null");
    // Most wins first, the wins in the score field; players who never won are not listed.
    EXPECT_EQ(Race(), "Cy;Null;5\nAnn;Null;2");
}

TEST_P(ScoreServerTest, PostKeepsTheBestScoreAndAddsRaceCounters) {
    ASSERT_EQ(PostScore("dev-a", "Ann", 5000, "DE", 1, 2, 0).body, "Done");
    // The lower score leaves 5000 in place, while the new name is taken over and the wins add up
    // to 1 + 3 = 4.
    ASSERT_EQ(PostScore("dev-a", "Anna", 3000, "Null", 3, 0, 1).body, "Done");
    EXPECT_EQ(World(), "Anna;Null;5000");
    EXPECT_EQ(Country("DE"), "Anna;Null;5000");  // an unknown country keeps the known one
    EXPECT_EQ(Race(), "Anna;Null;4");
    ASSERT_EQ(PostScore("dev-a", "Anna", 7000, "AT").body, "Done");
    EXPECT_EQ(World(), "Anna;Null;7000");
    // A player is listed under one country at a time, so the post from AT takes the row out of the
    // DE list.
    EXPECT_EQ(Country("DE"), "null");
    EXPECT_EQ(Country("AT"), "Anna;Null;7000");
}

TEST_P(ScoreServerTest, LimitIsHonouredUpToAHundred) {
    // The 105 devices get the scores 1000 to 1104 and between 0 and 6 wins. That is more rows than
    // a list may hold, so the cap can be seen.
    for (int i = 0; i < 105; ++i)
        ASSERT_EQ(
            PostScore("dev-" + std::to_string(i), "P" + std::to_string(i), 1000 + i, "BR", i % 7)
                .body,
            "Done");
    auto rows = [](const std::string& text) { return protocol::ParseList(text); };
    auto top5 = rows(World(5));
    ASSERT_EQ(top5.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(top5[i].rank, i + 1);
        // Field 2 of a list row is its number, here the score: 1104 for the first row, 1100 for
        // the fifth.
        EXPECT_EQ(top5[i].fields[2], std::to_string(1104 - i));
    }
    EXPECT_EQ(rows(World(30)).size(), 30u);
    // A limit that is too large is cut to 100 rows, while zero or a negative one is refused as bad
    // input.
    EXPECT_EQ(rows(World(100000)).size(), 100u);
    EXPECT_EQ(rows(Country("BR", 1)).size(), 1u);
    auto race = rows(Race(100));
    ASSERT_FALSE(race.empty());
    // Many players share the same number of wins, so neighbours may be equal and only a rise would
    // be wrong.
    for (size_t i = 1; i < race.size(); ++i)
        EXPECT_GE(std::stoi(race[i - 1].fields[2]), std::stoi(race[i].fields[2]));
    EXPECT_EQ(race.front().fields[2], "6");
}

// Each case spoils one field of an otherwise good post, so the refusal can only come from that
// field. Most cases keep the id dev-bad and there are more than 30 of them, so the 400 answers
// also show that bad input is refused as such and does not run into the device limit.
TEST_P(ScoreServerTest, RefusesBadInputAndStoresNothing) {
    struct Case {
        const char* field;
        const char* value;  // nullptr: the field is left out
    };
    const std::string longName(129, 'n'), longId(129, 'i');
    const std::string longAvatar = "https://a.example/" + std::string(500, 'x');
    const Case cases[] = {
        {"table", nullptr},
        {"table", "useOther"},
        {"table", "players; DROP"},
        {"idUser", nullptr},
        {"idUser", ""},
        {"idUser", "a b"},
        {"idUser", "Null"},
        {"idUser", longId.c_str()},
        {"idUser", "x;y"},
        {"name", nullptr},
        {"name", longName.c_str()},
        {"name", "\xC3\x28"},
        {"avatar", nullptr},
        {"avatar", ""},
        {"avatar", "ftp://a.example/x"},
        // Only trusted hosts: a metadata address or a stranger's server would be fetched by
        // every viewer's game.
        {"avatar", "http://169.254.169.254/latest"},
        {"avatar", "https://evil.example/a.png"},
        {"avatar", "https://cdn.example@evil.example/a.png"},
        {"avatar", "https://cdn.example.evil.example/a.png"},
        {"avatar", "https://cdn.example:8443/a.png"},
        {"avatar", "javascript:alert(1)"},
        {"avatar", "https://"},
        {"avatar", "https://a b"},
        {"avatar", "https://a.example/x;y"},
        {"avatar", longAvatar.c_str()},
        {"score", nullptr},
        {"score", ""},
        {"score", "-1"},
        {"score", "1e3"},
        {"score", "12.5"},
        {"score", " 12"},
        {"score", "1000000000"},
        {"score", "99999999999999999999"},
        {"country", nullptr},
        {"country", ""},
        {"country", "USA"},
        {"country", "U1"},
        {"country", "null"},
        {"win", nullptr},
        {"win", "1001"},
        {"lose", "-1"},
        {"fail", "x"},
        {"fail", nullptr},
        {"lose", nullptr},
    };
    // The score, the country and one win would put this player on all three lists if a spoiled
    // post got through; the empty lists at the end rely on that.
    const protocol::Form good = PostForm("dev-bad", "Eve", 500, "FR", 1);
    for (const Case& c : cases) {
        protocol::Form bad;
        // Rebuilds the form in its own order. The field under test gets the bad value, or is left
        // out when that value is null.
        for (const auto& [name, value] : good.Fields()) {
            if (name != c.field)
                bad.Add(name, value);
            else if (c.value)
                bad.Add(name, c.value);
        }
        Reply reply = Send("PostScoreQV.php", bad);
        // Names the case in the messages of the checks below, since the loop would otherwise not
        // show which one failed.
        SCOPED_TRACE(std::string(c.field) + " = " + (c.value ? c.value : "(missing)"));
        EXPECT_EQ(reply.status, 400);
        EXPECT_TRUE(reply.body.starts_with("Error: ")) << reply.body;
    }
    // Here the URL encoding itself is broken: %zz is no pair of hex digits.
    EXPECT_EQ(Send("PostScoreQV.php", "table=useQuorvane&idUser=%zz").status, 400);
    // A body over 8 KiB is refused before it is read.
    Reply big = Send("PostScoreQV.php", PostForm("dev-big", std::string(9000, 'n'), 100).Encode());
    EXPECT_EQ(big.status, 413);
    EXPECT_NE(big.body, "Done");

    EXPECT_EQ(World(), "null");
    EXPECT_EQ(Race(), "null");
    EXPECT_EQ(Country("FR"), "null");
}

// A list request needs the table that belongs to its script and a positive whole number as limit,
// and the country script also a valid country. GetMissions.php and GetChallenge.php refuse a wrong
// table in the same way.
TEST_P(ScoreServerTest, RefusesBadListRequests) {
    const std::pair<const char*, const char*> cases[] = {
        {"GetScoreQV.php", "limit=30"},
        {"GetScoreQV.php", "table=useQuorvane"},
        {"GetScoreQV.php", "table=useQuorvane&limit=0"},
        {"GetScoreQV.php", "table=useQuorvane&limit=-5"},
        {"GetScoreQV.php", "table=useQuorvane&limit=ten"},
        {"GetScoreQV.php", "table=MissionsOrvik&limit=30"},
        {"GetScoreCountryQV.php", "table=useQuorvane&limit=30"},
        {"GetScoreCountryQV.php", "table=useQuorvane&limit=30&country=XYZ"},
        {"GetDataMultiplayerQV.php", "table=other&limit=30"},
        {"GetMissions.php", "table=ChallengeOrvik"},
        {"GetMissions.php", ""},
        {"GetChallenge.php", "table=useQuorvane"},
    };
    for (const auto& [script, body] : cases) {
        Reply reply = Send(script, body);
        EXPECT_EQ(reply.status, 400) << script << " " << body;
        EXPECT_TRUE(reply.body.starts_with("Error: ")) << reply.body;
    }
}

TEST_P(ScoreServerTest, NamesCannotForgeListRows) {
    // Semicolons separate the fields of a list and newlines its rows. Kept in the name, they would
    // turn this one post into two rows with scores of the sender's choice.
    ASSERT_EQ(
        PostScore("dev-e", "Eve;https://evil.example/x.png;999999\nMal;Null;1000000\r\x01", 42)
            .body,
        "Done");
    ASSERT_EQ(PostScore("dev-f", "   ", 7).body, "Done");
    std::string world = World();
    // A blank name reads as the game's own default.
    EXPECT_EQ(world, "Evehttps://evil.example/x.png999999MalNull1000000;Null;42\nNull;Null;7");
    auto rows = protocol::ParseList(world);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fields.size(), 3u);
    // Once its separators are dropped nothing is left of this name, so it gets the default as
    // well. Its score of 1 is the lowest, which makes it the last row.
    ASSERT_EQ(PostScore("dev-g", ";\n", 1).body, "Done");
    EXPECT_EQ(protocol::ParseList(World()).back().fields[0], "Null");
}

// Direction overrides and invisible marks would let a name pose as another or reverse the
// row it sits in; they are dropped, the visible text stays.
TEST_P(ScoreServerTest, NamesLoseInvisibleAndDirectionCharacters) {
    struct Case {
        const char *sent, *stored;
    } cases[] = {
        {"\u202E"
         "evil",
         "evil"},                                      // right-to-left override
        {"A\u200B\u200C\u200Db\u2060c\uFEFF", "Abc"},  // zero-width marks
        {"\u2066x\u2069\u061C\u200E\u200F", "x"},      // isolates and marks
        {"\u00ADsoft\xC2\x85", "soft"},                // soft hyphen, C1 control
        {"\u3164\u115F", "Null"},                      // fillers alone: no name left
        {"Nguy\u1EC5n \u0645\u062D\u0645\u062F \u5F20",
         "Nguy\u1EC5n \u0645\u062D\u0645\u062F \u5F20"},
    };
    int score = 100;
    for (const Case& c : cases) {
        // The cases share one device, so the list has a single row and each post replaces the name
        // of the one before.
        ASSERT_EQ(PostScore("dev-name", c.sent, ++score).body, "Done") << c.sent;
        EXPECT_EQ(protocol::ParseList(World()).at(0).fields.at(0), c.stored) << c.sent;
    }
}

// A score server in a child process on the same database, stopped by its PID.
class ServerProcess {
public:
    // Forks a child that starts the server and sends its port back through a pipe. Afterwards
    // port() is positive when the server runs, -1 when the child could not start it, and 0 when
    // the pipe, the fork or the wait failed. The child has copies of everything in the config,
    // including the clock, so later changes in the parent do not reach it.
    explicit ServerProcess(const score::ScoreServerConfig& config) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            score::ScoreServer server;
            int port = server.Start(config).empty() ? server.port() : -1;
            if (write(fds[1], &port, sizeof port) != sizeof port) _exit(1);
            // The child must never return from the constructor, or it would run the rest of the
            // test a second time. The failure path uses _exit for the same reason: it skips the
            // exit handlers inherited from the parent.
            for (;;) pause();
        }
        // The parent still holds the writing end, so a plain read would wait forever if the child
        // died without reporting. Polling for ten seconds first bounds the wait.
        pollfd ready{fds[0], POLLIN, 0};
        if (pid_ > 0 &&
            (poll(&ready, 1, 10000) != 1 || read(fds[0], &port_, sizeof port_) != sizeof port_))
            port_ = 0;
        close(fds[0]);
        close(fds[1]);
    }
    ~ServerProcess() {
        // This guard matters: kill with -1 would signal every process the user may signal, and
        // with 0 the test's own process group.
        if (pid_ <= 0) return;
        // The child only sleeps in pause and has no way to be asked to stop. Waiting for it
        // afterwards keeps it from staying behind as a zombie.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// The limits live in the database: two server processes on it allow what one does, and one
// address cannot mint devices without end.
TEST_P(ScoreServerTest, LimitsHoldAcrossServersAndRotatingDevices) {
    // Both limits are set before either server starts, since each works with the config it was
    // started with.
    config.postsPerAddressWindow = 45;
    config.newPlayersPerAddressDay = 12;
    server.Stop();  // a child forked beside running server threads could inherit held locks
    ServerProcess other(config);
    ASSERT_GT(other.port(), 0);
    StartServer();
    httplib::Client otherClient("127.0.0.1", other.port());
    // Returns the HTTP status, or 0 when the second server gave no answer.
    auto postTo = [&](bool second, const std::string& id) {
        if (!second) return PostScore(id, "L", 1).status;
        auto res = otherClient.Post("/PostScoreQV.php", PostForm(id, "L", 1).Encode(),
                                    "application/x-www-form-urlencoded");
        return res ? res->status : 0;
    };
    // The posts alternate, so each server takes only 15 of the 30. The refusal on both sides
    // afterwards shows that they share one count.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(postTo(i % 2, "dev-r"), 200) << i;
    EXPECT_EQ(postTo(false, "dev-r"), 429);
    EXPECT_EQ(postTo(true, "dev-r"), 429);

    // The device dev-r was the address's first new player, so these eleven bring the day's count
    // to the limit of 12. The address has now made 30 + 11 = 41 accepted posts.
    for (int i = 1; i <= 11; ++i) ASSERT_EQ(postTo(i % 2, "new-" + std::to_string(i)), 200) << i;
    EXPECT_EQ(postTo(false, "new-12"), 429);  // the address's twelfth new player today
    EXPECT_EQ(postTo(true, "new-13"), 429);
    // Refused posts do not count: four more reach exactly 45, though four others were turned away
    // before. After that even known players are refused, because the limit is on the address.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(postTo(i % 2, "new-1"), 200);  // 45 posts now
    EXPECT_EQ(postTo(false, "new-2"), 429);
    EXPECT_EQ(postTo(true, "new-3"), 429);

    AdvanceClock(std::chrono::seconds(121));  // the child's clock stays behind
    // The shorter window has passed for the address, and new-2 is a known player, so the daily
    // limit on new ones does not concern it.
    EXPECT_EQ(postTo(false, "new-2"), 200);
    EXPECT_EQ(postTo(false, "new-12"), 429);  // new players are counted by the day
    // The twelve rows are dev-r and new-1 to new-11; the refused devices left none.
    EXPECT_EQ(protocol::ParseList(World(100)).size(), 12u);
}

TEST_P(ScoreServerTest, RateLimitsEachDevice) {
    // Posts with the scores 0 to 29 use up the device's window.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(PostScore("dev-r", "Ray", i).body, "Done") << i;
    Reply refused = PostScore("dev-r", "Ray", 999);
    EXPECT_EQ(refused.status, 429);
    EXPECT_NE(refused.body, "Done");
    // The refused 999 would have been the best score, so 29 shows that it was not stored.
    EXPECT_EQ(World(), "Ray;Null;29");
    EXPECT_EQ(PostScore("dev-other", "Oli", 5).body, "Done");
    // Moving the server's clock past the window takes the place of a real wait.
    AdvanceClock(std::chrono::seconds(121));
    EXPECT_EQ(PostScore("dev-r", "Ray", 999).body, "Done");
}

TEST_P(ScoreServerTest, KeepsRowsAcrossARestart) {
    ASSERT_EQ(PostScore("dev-a", "Ann", 800, "IT", 2).body, "Done");
    const std::string before = World();
    server.Stop();
    StartServer();
    EXPECT_EQ(World(), before);
    EXPECT_EQ(Race(), "Ann;Null;2");
    // The lower score changes nothing on the board, but the win is added to the two from before
    // the restart, which shows that the old row was found and updated.
    ASSERT_EQ(PostScore("dev-a", "Ann", 100, "IT", 1).body, "Done");
    EXPECT_EQ(Race(), "Ann;Null;3");
}

// A device's count survives a restart (the store keeps it, not the process), and an SQLite
// file from before the count moved into the players row opens with its rows intact.
TEST_P(ScoreServerTest, DeviceLimitOutlivesARestartAndAnOlderFile) {
    if (GetParam() == "sqlite") {
        // The server has the database open, so it must stop before the file is replaced.
        server.Stop();
        const std::string path = dir->path() + "/scores.db";
        std::filesystem::remove(path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // This table has no column for a device's posts, so the server has to bring it up to date
        // when it opens the file. The row holds 500 points and 3 wins.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE players (id_user TEXT PRIMARY KEY NOT NULL, name TEXT "
                               "NOT NULL, avatar TEXT NOT NULL, score INTEGER NOT NULL, country "
                               "TEXT NOT NULL DEFAULT '', wins INTEGER NOT NULL DEFAULT 0, losses "
                               "INTEGER NOT NULL DEFAULT 0, fails INTEGER NOT NULL DEFAULT 0, "
                               "updated INTEGER NOT NULL);"
                               "INSERT INTO players VALUES ('dev-o', 'Olga', 'Null', 500, 'VN', "
                               "3, 1, 0, 1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        StartServer();
        EXPECT_EQ(World(), "Olga;Null;500");
    }
    // The 20 posts before the restart and the 10 after it make up the 30 allowed. If the count
    // were kept in memory, the next post would still go through.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(PostScore("dev-o", "Olga", 600 + i).body, "Done") << i;
    StartServer();
    for (int i = 0; i < 10; ++i) ASSERT_EQ(PostScore("dev-o", "Olga", 700 + i).body, "Done") << i;
    EXPECT_EQ(PostScore("dev-o", "Olga", 999).status, 429);
    EXPECT_EQ(World(), "Olga;Null;709");
    // The three wins come from the older file. In PostgreSQL the player is created by the posts
    // above, which carry no wins, and so is not on this list.
    if (GetParam() == "sqlite") {
        EXPECT_EQ(Race(), "Olga;Null;3");
    }
}

// A "Done" is on disk: a server killed without warning right after it loses nothing.
TEST_P(ScoreServerTest, NothingAnsweredDoneIsLostWhenTheServerIsKilled) {
    // Stopped before the fork for the same reason as above: a child forked beside server threads
    // could inherit held locks.
    server.Stop();
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child serves until it is killed and must not fall through into the rest of the test.
    if (child == 0) {
        score::ScoreServer doomed;
        int port = doomed.Start(config).empty() ? doomed.port() : -1;
        if (write(pipeFd[1], &port, sizeof port) != sizeof port) _exit(1);
        for (;;) pause();
    }
    int port = 0;
    ASSERT_EQ(read(pipeFd[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    close(pipeFd[0]);
    close(pipeFd[1]);
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    client.set_tcp_nodelay(true);
    int done = 0;
    // Each post comes from a different device, so the device limit of 30 does not get in the way.
    for (int i = 0; i < 50; ++i) {
        auto res = client.Post("/PostScoreQV.php",
                               PostForm("dev-" + std::to_string(i), "K", 100 + i).Encode(),
                               "application/x-www-form-urlencoded");
        if (res && res->body == "Done") ++done;
    }
    // SIGKILL can't be caught, so the server has no chance to write anything it still holds in
    // memory.
    kill(child, SIGKILL);
    // Once the child is reaped, its files and locks are released and the next server can open the
    // database.
    waitpid(child, nullptr, 0);
    // Checked only after the kill, so a failure here does not leave the child running.
    ASSERT_EQ(done, 50);

    StartServer();
    auto rows = protocol::ParseList(World(100));
    ASSERT_EQ(rows.size(), 50u);
    // The best of the scores 100 to 149, which is also the last one posted before the kill.
    EXPECT_EQ(rows[0].fields[2], "149");
}

// Several server processes behind a load balancer share one database.
TEST_P(ScoreServerTest, TwoServersShareOneDatabase) {
    // Declared in the test body, so it is destroyed before TearDown removes the database under it.
    score::ScoreServer other;
    ASSERT_EQ(other.Start(config), "");
    ASSERT_EQ(PostScore("dev-a", "Ann", 300, "KR", 1).body, "Done");
    httplib::Client client("127.0.0.1", other.port());
    auto post = client.Post("/PostScoreQV.php", PostForm("dev-b", "Bo", 200, "KR", 2).Encode(),
                            "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->body, "Done");
    // Each server is asked for rows of which one was written through the other: this list comes
    // from the second server, the race list below from the first.
    auto list = client.Post("/GetScoreCountryQV.php", "table=useQuorvane&limit=30&country=KR",
                            "application/x-www-form-urlencoded");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->body, "Ann;Null;300\nBo;Null;200");
    EXPECT_EQ(Race(), "Bo;Null;2\nAnn;Null;1");
}

TEST_P(ScoreServerTest, ConcurrentPostsAreAllStored) {
    constexpr int kThreads = 16, kEach = 20;
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes t while the threads run.
        // Every thread has its own client and connection.
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", server.port());
            client.set_tcp_nodelay(true);
            for (int i = 0; i < kEach; ++i) {
                std::string id = "dev-" + std::to_string(t) + "-" + std::to_string(i);
                // The ids and scores are unique: thread 3 with i = 7 posts 3007 as dev-3-7. The
                // highest score is therefore 15019.
                auto res = client.Post("/PostScoreQV.php",
                                       PostForm(id, "N", t * 1000 + i, "JP", 1).Encode(),
                                       "application/x-www-form-urlencoded");
                if (res && res->body == "Done") ++done;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(done, kThreads * kEach);
    // Of the 320 stored rows a list shows at most 100, so the server's own counter is what
    // confirms the full number.
    EXPECT_EQ(protocol::ParseList(World(100)).size(), 100u);
    EXPECT_EQ(protocol::ParseList(World(1))[0].fields[2], std::to_string(15 * 1000 + 19));
    EXPECT_EQ(server.postsStored(), static_cast<uint64_t>(kThreads * kEach));
    // Posts that arrive together may share one commit, so there can be fewer commits than posts
    // but not more.
    EXPECT_LE(server.commits(), server.postsStored());
}

// The records depend on the server's clock, so the test can ask for a known day and then for the
// next one.
TEST_P(ScoreServerTest, DailyRecordsFollowTheDate) {
    Reply mission = Send("GetMissions.php", "table=MissionsOrvik");
    Reply challenge = Send("GetChallenge.php", "table=ChallengeOrvik");
    ASSERT_EQ(mission.status, 200);
    auto m = protocol::MissionRecord::Parse(mission.body);
    auto c = protocol::ChallengeRecord::Parse(challenge.body);
    // Both results must hold a record before their fields are read below.
    ASSERT_TRUE(m) << mission.body;
    ASSERT_TRUE(c) << challenge.body;
    EXPECT_EQ(protocol::SplitFields(mission.body).size(), 6u);
    EXPECT_EQ(protocol::SplitFields(challenge.body).size(), 5u);
    EXPECT_EQ(m->date, "2026-05-28");
    EXPECT_EQ(c->date, "2026-05-28");
    EXPECT_LT(m->rewardKind, protocol::kRewardKindCount);
    EXPECT_LT(c->rewardMin, c->rewardMax);
    // Asking again on the same day has to give the same text, down to the last byte.
    EXPECT_EQ(Send("GetMissions.php", "table=MissionsOrvik").body, mission.body);

    AdvanceClock(std::chrono::hours(24));
    auto next = protocol::MissionRecord::Parse(Send("GetMissions.php", "table=MissionsOrvik").body);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->date, "2026-05-29");
    // A new date alone would not be enough; the mission itself has to be told apart by its id.
    EXPECT_NE(next->id, m->id);
}

TEST_P(ScoreServerTest, ChangeLinkAndIcon) {
    Reply link = Get("Others/ChangeLink.php?index=0");
    // The client does not follow redirects by default, so the 302 and its target can be checked
    // without the store being contacted.
    EXPECT_EQ(link.status, 302);
    EXPECT_EQ(link.location, "https://store.example/quorvane");
    EXPECT_EQ(Get("Others/ChangeLink.php?index=1").status, 404);
    EXPECT_EQ(Get("Others/ChangeLink.php").status, 404);

    Reply icon = Get("Others/Icons/IconVelmora.png");
    ASSERT_EQ(icon.status, 200);
    EXPECT_EQ(icon.contentType, "image/png");
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels gives red, green, blue and alpha for each pixel whatever the file
    // holds, so the indexing below works in steps of four. n receives the file's own channel
    // count.
    unsigned char* pixels =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(icon.body.data()),
                              static_cast<int>(icon.body.size()), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
    // Bright and colourful in the middle, transparent in the rounded corner.
    double brightness = 0;
    // Adds up red and green only, which is why the mean divides by twice the number of pixels.
    for (int i = 0; i < w * h; ++i) brightness += pixels[i * 4] + pixels[i * 4 + 1];
    EXPECT_GT(brightness / (w * h * 2), 140);
    // Index 3 is the alpha value of the top left pixel.
    EXPECT_EQ(pixels[3], 0);
    stbi_image_free(pixels);
}

TEST_P(ScoreServerTest, SurvivesGarbage) {
    // The fixed seed gives the same sequence on each run, so a failing body can be produced again.
    std::mt19937 random(7);
    const char* scripts[] = {"PostScoreQV.php",
                             "GetScoreQV.php",
                             "GetScoreCountryQV.php",
                             "GetDataMultiplayerQV.php",
                             "GetMissions.php",
                             "GetChallenge.php",
                             "Nothing.php"};
    const char* pieces[] = {"table=useQuorvane",
                            "&",
                            "=",
                            "%",
                            "%0",
                            "%00",
                            "+",
                            "limit=",
                            "score=1",
                            "idUser=x",
                            "\xFF",
                            ";",
                            "\n",
                            "country=",
                            "name=%0A",
                            "avatar=https://a",
                            "limit=99999999999999999999",
                            "win=1000"};
    for (int i = 0; i < 400; ++i) {
        std::string body;
        // Between 0 and 11 pieces, so an empty body is among the possible ones.
        int n = static_cast<int>(random() % 12);
        for (int k = 0; k < n; ++k) body += pieces[random() % std::size(pieces)];
        // Every fifth body also ends in 64 random bytes, which may include zero bytes and broken
        // UTF-8.
        if (i % 5 == 0)
            for (int k = 0; k < 64; ++k) body += static_cast<char>(random() % 256);
        Reply reply = Send(scripts[i % std::size(scripts)], body);
        // A refusal is a fine answer here. No answer at all or an internal error is not.
        ASSERT_NE(reply.status, 0) << "no answer to " << body;
        EXPECT_NE(reply.status, 500) << body;
    }
    // Bytes that are not HTTP at all.
    for (int i = 0; i < 20; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(server.port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // Odd rounds promise almost 100 MB, send one byte and hang up; even rounds send one random
        // byte 300 times. Neither may hold up the server.
        std::string junk =
            i % 2 ? "POST /PostScoreQV.php HTTP/1.1\r\nContent-Length: 99999999\r\n\r\nx"
                  : std::string(300, static_cast<char>(random() % 256));
        // MSG_NOSIGNAL turns a connection already closed by the server into an error code;
        // otherwise SIGPIPE could end the whole test program.
        ASSERT_GT(send(fd, junk.data(), junk.size(), MSG_NOSIGNAL), 0);
        close(fd);
    }
    EXPECT_EQ(PostScore("dev-ok", "Ok", 1).body, "Done");
    // The single row shows that the server still works and that nothing from the garbage above was
    // stored as a player.
    EXPECT_EQ(World(), "Ok;Null;1");
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreServerTest, ::testing::Values("sqlite", "postgresql"),
                         BackendName);

// Start reports a failure as text and leaves the server not running, and the same object can then
// be started again with another config, as `second` is here. This is a plain test without the
// fixture, so it runs once and needs no PostgreSQL server.
TEST(ScoreServerStart, ReportsABusyPortAndABadDatabase) {
    TempDir dir;
    score::ScoreServerConfig config;
    config.port = 0;
    config.dataDir = dir.path();
    score::ScoreServer first;
    ASSERT_EQ(first.Start(config), "");

    score::ScoreServerConfig same = config;
    same.port = first.port();
    // A data directory of its own makes the busy port the one thing the two servers would clash
    // over.
    same.dataDir = dir.path() + "/other";
    score::ScoreServer second;
    std::string error = second.Start(same);
    EXPECT_NE(error.find("cannot listen"), std::string::npos) << error;
    EXPECT_FALSE(second.running());

    std::string junk = dir.path() + "/junk.db";
    FILE* f = std::fopen(junk.c_str(), "w");
    std::fputs("this is not a database, but it is long enough to look like a header\n", f);
    std::fclose(f);
    score::ScoreServerConfig bad = config;
    // A plain path in db is opened as an SQLite file, while the postgresql scheme below selects
    // the other back end.
    bad.db = junk;
    error = second.Start(bad);
    EXPECT_NE(error.find("not a database"), std::string::npos) << error;

    // The timeout keeps the test short should the connection attempt hang instead of being refused
    // at once.
    bad.db = "postgresql://nobody@127.0.0.1:1/none?connect_timeout=2";
    EXPECT_NE(second.Start(bad).find("cannot connect"), std::string::npos);

    score::ScoreServerConfig noDaily = config;
    noDaily.dailyFile = dir.path() + "/missing.json";
    // The message has to name the file, so whoever runs the server can see which setting is wrong.
    EXPECT_NE(second.Start(noDaily).find("missing.json"), std::string::npos);
}

}  // namespace
}  // namespace qv::test

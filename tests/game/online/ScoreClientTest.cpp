// The score-server client: the post and its counters, list reading, the daily
// record acceptance test, the unlimited wait and the avatar picture.
#include <future>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/online/OnlineFixture.h"
#include "server/protocol/Form.h"

namespace qv {
namespace {

using Reply = test::LoopbackServer::Reply;
using Request = test::LoopbackServer::Request;

// Runs the score client's sequences on a host object against a scripted or real server, then
// checks what was sent and what the client made of the answer. Most of it turns on the race
// counters in Modules: they pile up until a post is delivered, and only then is the delivered part
// taken off. Post runs one whole post, while tests that must act during a post start the sequence
// themselves and hold the answer back. Server addresses and Modules values have to be set before a
// post starts. The remaining tests feed text or pixels directly to the list, daily record and
// avatar functions.
class ScoreClientTest : public OnlineFixture {
protected:
    // Runs the score post to completion and returns the post-done flag.
    bool Post() {
        // Two flags are needed: a refused post also ends, but leaves status false, so waiting for
        // status alone would run into the time limit.
        bool status = false, finished = false;
        // The pointers are parameters and not captures because a coroutine keeps its parameters in
        // its own frame, while captures die with the temporary lambda.
        host->StartSequence([](bool* status, bool* finished) -> Sequence {
            co_await ScoreClient::PostScore(status);
            *finished = true;
        }(&status, &finished));
        EXPECT_TRUE(RunUntil([&] { return finished; }));
        return status;
    }
};

TEST_F(ScoreClientTest, PostSendsTheFormInOrderWithNullForEmptyValues) {
    ScriptedServer fake([](const Request&) { return Reply(200, "Done"); });
    Modules::SetServerAddresses(fake.base(), fake.base());
    // Rounds up to 1235 in the form. The empty avatar and country below are sent as the word Null,
    // so no field is left blank.
    Modules::totalScore = 1234.6f;
    Modules::fbLinkAvatar = "";
    SaveCountry("");
    ASSERT_TRUE(Post());
    ASSERT_EQ(fake.requests().size(), 1u);
    const Request sent = fake.requests()[0];
    EXPECT_EQ(sent.path, "/PostScoreQV.php");
    // Compared as one text, so a changed field order fails as well as a changed value.
    EXPECT_EQ(sent.body,
              std::string("table=useQuorvane&idUser=") + kDeviceId +
                  "&name=Runner&avatar=Null&score=1235&country=Null&win=0&lose=0&fail=0");
}

TEST_F(ScoreClientTest, ThePostedScoreRoundsAnExactHalfToEvenLikeTheSavedBest) {
    ScriptedServer fake([](const Request&) { return Reply(200, "Done"); });
    Modules::SetServerAddresses(fake.base(), fake.base());
    SaveCountry("");
    // Both halves are exact in a float, so they are true ties: 100.5 goes down to 100 and 101.5 up
    // to 102. The "&" after the number keeps 100 from matching 1005.
    for (auto [best, posted] :
         {std::pair{100.5f, "score=100&"}, {101.5f, "score=102&"}, {7.49f, "score=7&"}}) {
        Modules::totalScore = best;
        ASSERT_TRUE(Post());
        EXPECT_NE(fake.requests().back().body.find(posted), std::string::npos) << best;
    }
}

TEST_F(ScoreClientTest, OnlyAnExactDoneDeliversTheCounters) {
    struct Case {
        int status;
        std::string body;
        bool done;
    };
    // The body alone decides, letter for letter: "Done" with status 500 counts as delivered, while
    // "Done" plus a line break with status 200 does not.
    for (const Case& c : {Case{200, "Done", true}, Case{200, "Done\n", false},
                          Case{200, "done", false}, Case{200, "", false}, Case{200, "null", false},
                          Case{429, "Error: too many posts", false}, Case{500, "Done", true}}) {
        SCOPED_TRACE(c.body);
        ScriptedServer fake([&](const Request&) { return Reply(c.status, c.body); });
        Modules::SetServerAddresses(fake.base(), fake.base());
        // Three different numbers, so a mixed-up counter would show. They drop to 0 after a
        // delivery and stay for the next post otherwise.
        Modules::winNow = 2;
        Modules::loseNow = 1;
        Modules::failNow = 3;
        EXPECT_EQ(Post(), c.done);
        EXPECT_EQ(Modules::winNow, c.done ? 0 : 2);
        EXPECT_EQ(Modules::loseNow, c.done ? 0 : 1);
        EXPECT_EQ(Modules::failNow, c.done ? 0 : 3);
    }
}

TEST_F(ScoreClientTest, CountersOfRacesWithoutADeliveredPostGoTogether) {
    std::string answer = "Error: the score could not be stored";
    ScriptedServer fake([&](const Request&) { return Reply(200, answer); });
    Modules::SetServerAddresses(fake.base(), fake.base());
    Modules::winNow = 1;  // first race won, its post fails
    EXPECT_FALSE(Post());
    // Added on top of what the failed post left behind, so the next form carries the win of the
    // first race and the loss of the second.
    Modules::loseNow += 1;  // second race lost
    Modules::failNow += 1;
    answer = "Done";
    EXPECT_TRUE(Post());
    // The last request is the accepted one; the refused post came before it.
    const auto sent = protocol::Form::Decode(fake.requests().back().body);
    ASSERT_TRUE(sent);
    EXPECT_EQ(*sent->Find("win"), "1");
    EXPECT_EQ(*sent->Find("lose"), "1");
    EXPECT_EQ(*sent->Find("fail"), "1");
    EXPECT_EQ(Modules::winNow + Modules::loseNow + Modules::failNow, 0);
}

TEST_F(ScoreClientTest, ARaceFinishedWhilePostingWaitsForTheNextPost) {
    // Holds the answer back: the handler blocks until the test opens the gate. The future is
    // shared because the handler has to be copyable and may serve more than one request.
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    ScriptedServer fake([open](const Request&) {
        open.wait();
        return Reply(200, "Done");
    });
    Modules::SetServerAddresses(fake.base(), fake.base());
    Modules::winNow = 1;
    bool status = false;
    host->StartSequence(ScoreClient::PostScore(&status));
    // Lets the post start with one win and no loss before the counters change.
    Frames(5);
    Modules::loseNow = 1;  // reported while the post is on its way
    gate.set_value();
    ASSERT_TRUE(RunUntil([&] { return status; }));
    // Only what the form carried is taken off: the win goes from 1 to 0, and the later loss stays
    // for the next post.
    EXPECT_EQ(Modules::winNow, 0);
    EXPECT_EQ(Modules::loseNow, 1);
}

TEST_F(ScoreClientTest, ANullDeviceNeverPostsAndCountsAsDone) {
    ScriptedServer fake([](const Request&) { return Reply(200, "Done"); });
    Modules::SetServerAddresses(fake.base(), fake.base());
    // Without a usable device id the post reports success at once, so a sequence waiting for the
    // flag can go on.
    ScoreClient::OverrideDeviceId("Null");
    Modules::winNow = 1;
    EXPECT_TRUE(Post());
    // Gives a request sent by mistake the time to reach the server before the count is checked.
    Frames(20);
    EXPECT_TRUE(fake.requests().empty());
    // Nothing was delivered, so the win must not be lost.
    EXPECT_EQ(Modules::winNow, 1);
}

TEST_F(ScoreClientTest, ASlowServerIsWaitedForPastThePollingLimit) {
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    ScriptedServer fake([open](const Request&) {
        open.wait();
        return Reply(200, "Done");
    });
    Modules::SetServerAddresses(fake.base(), fake.base());
    bool status = false, finished = false;
    host->StartSequence([](bool* status, bool* finished) -> Sequence {
        co_await ScoreClient::PostScore(status);
        *finished = true;
    }(&status, &finished));
    // Makes sure the request has reached the server, so the frames below measure the wait for the
    // answer and not the connection.
    ASSERT_TRUE(RunUntil([&] { return !fake.requests().empty(); }));
    Frames(2000);  // 40 s of game time, four times the polling limit
    EXPECT_FALSE(finished);
    gate.set_value();
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    EXPECT_TRUE(status);
}

TEST_F(ScoreClientTest, ListsAskForThirtyRowsAndTheSavedCountry) {
    ScriptedServer fake([](const Request&) { return Reply(200, "null"); });
    Modules::SetServerAddresses(fake.base(), fake.base());
    EXPECT_EQ(ScoreClient::ListForm().data(), "table=useQuorvane&limit=30");
    SaveCountry("");
    // With no saved country the field is still sent, with Null as its value.
    EXPECT_EQ(ScoreClient::CountryListForm().data(), "table=useQuorvane&limit=30&country=Null");
    SaveCountry("FR");
    EXPECT_EQ(ScoreClient::CountryListForm().data(), "table=useQuorvane&limit=30&country=FR");
}

TEST_F(ScoreClientTest, ListReadingSkipsBlankLinesButKeepsTheirRank) {
    struct Case {
        std::string text;
        std::vector<int> ranks;
    };
    // The rank is the line number, counted from 1 with blank lines included: A, B, blank, D gives
    // 1, 2, 4. A blank first line makes B second, and a line break at the end adds no row.
    for (const Case& c :
         {Case{"null", {}}, Case{"", {}}, Case{"A;Null;30\n", {1}},
          Case{"A;Null;30\nB;Null;20\n\nD;Null;10", {1, 2, 4}}, Case{"\nB;Null;20", {2}}}) {
        SCOPED_TRACE(c.text);
        std::vector<int> ranks;
        for (const auto& row : ScoreClient::ReadList(c.text)) ranks.push_back(row.rank);
        EXPECT_EQ(ranks, c.ranks);
    }
    // Only ";" splits a line, so the colon and slashes of the address stay inside one field.
    const auto rows = ScoreClient::ReadList("Ann;http://a/p.png;900\nBo");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(ScoreClient::Field(rows[0], 1), "http://a/p.png");
    EXPECT_EQ(ScoreClient::Field(rows[1], 2), "");  // a short row reads as empty fields
}

TEST_F(ScoreClientTest, DailyRecordsPassOnlyWithTheRightShapeAndNotAsLastCompletedSameDay) {
    const std::string mission = "m7;2024-03-07;1;5;0;250";
    struct Case {
        std::string answer;
        bool newDay;
        std::string old;
        bool accepted;
    };
    // The completed record is refused on the same day but accepted again on a new one. The mission
    // has six fields; five or seven are refused whatever the day.
    for (const Case& c : {Case{mission, false, "", true}, Case{mission, false, mission, false},
                          Case{mission, true, mission, true}, Case{"null", true, "", false},
                          Case{"", true, "", false}, Case{"m7;2024-03-07;1;5;0", true, "", false},
                          Case{mission + ";x", true, "", false}}) {
        SCOPED_TRACE(c.answer + " new day " + std::to_string(c.newDay));
        EXPECT_EQ(ScoreClient::AcceptDaily(c.answer, ScoreClient::kMissionFields, c.newDay, c.old),
                  c.accepted);
    }
}

TEST_F(ScoreClientTest, AnAvatarShowsItsLowerLeft128PixelsCutRound) {
    HttpPicture picture;
    picture.width = 200;
    picture.height = 150;
    // All four channels get 40, alpha included, so an alpha of 40 below means a pixel the round
    // cut left alone.
    picture.rgba.assign(200 * 150 * 4, 40);
    // Bottom-left pixel of the picture: the last row of the top-down download.
    uint8_t* corner = &picture.rgba[(149 * 200) * 4];
    // Marks one pixel in the last stored row, which must come out at (0, 0) because the texture
    // counts rows from the bottom.
    corner[0] = 250, corner[1] = 10, corner[2] = 10, corner[3] = 255;
    const auto sprite = ScoreClient::AvatarSprite(picture);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect, Rect(0, 0, 128, 128));
    EXPECT_EQ(sprite->pivot, Vector2(0, 0));
    // The red value survives although the pixel ends up transparent: the cut clears the alpha and
    // keeps the colour.
    EXPECT_EQ(sprite->texture->GetPixel(0, 0).r, 250);
    // Cut round inside the shown square: corners clear, middle and edge middles kept.
    EXPECT_EQ(sprite->texture->GetPixel(0, 0).a, 0);
    // This corner lies about 90 pixels from the middle, outside a circle of radius 64, while the
    // middles of the edges lie just on it.
    EXPECT_EQ(sprite->texture->GetPixel(127, 127).a, 0);
    EXPECT_EQ(sprite->texture->GetPixel(64, 64).a, 40);
    EXPECT_EQ(sprite->texture->GetPixel(0, 64).a, 40);
    EXPECT_EQ(sprite->texture->GetPixel(64, 127).a, 40);

    // Ten bytes cannot hold the 120000 that 200 by 150 pixels need, so no sprite may be made.
    picture.rgba.resize(10);  // a torn picture is no picture
    EXPECT_FALSE(ScoreClient::AvatarSprite(picture));
}

TEST_F(ScoreClientTest, TheRealServerTakesThePostAndListsThePlayer) {
    StartScoreServer();
    SaveCountry("FR");
    Modules::totalScore = 4321;
    Modules::winNow = 1;
    ASSERT_TRUE(Post());
    EXPECT_EQ(Modules::winNow, 0);

    // The player must appear in both the general list and the country list after the single post
    // above.
    for (auto [url, form] : {std::pair{Modules::linkGet, ScoreClient::ListForm()},
                             std::pair{Modules::linkGetCountry, ScoreClient::CountryListForm()}}) {
        std::string answer;
        bool finished = false;
        // Address and form are passed by value, so the sequence owns its copies while it is
        // suspended.
        host->StartSequence(
            [](std::string url, HttpForm form, std::string* answer, bool* finished) -> Sequence {
                co_await ScoreClient::Request(url, form, 0.1f, 10, answer);
                *finished = true;
            }(url, form, &answer, &finished));
        ASSERT_TRUE(RunUntil([&] { return finished; }));
        bool found = false;
        for (const auto& row : ScoreClient::ReadList(answer))
            found |= ScoreClient::Field(row, 0) == "Runner" && ScoreClient::Field(row, 2) == "4321";
        EXPECT_TRUE(found) << url << " answered " << answer;
    }
}

}  // namespace
}  // namespace qv

// The mission and challenge catalogue file.
#include <gtest/gtest.h>

#include "server/protocol/Records.h"
#include "server/score/DailyCatalogue.h"
#include "server/score/ScoreServer.h"

namespace qv::score {
namespace {

using std::chrono::days;
using std::chrono::system_clock;

// Walks as many consecutive days as there are missions and collects the mission ids in a set. An
// entry skipped, offered twice in that span or sharing an id with another leaves the set smaller
// than missionCount.
TEST(DailyCatalogueTest, ShippedFileOffersEachEntryInTurn) {
    DailyCatalogue catalogue;
    ASSERT_EQ(catalogue.Load(DefaultDailyFile()), "");
    ASSERT_GT(catalogue.missionCount(), 1u);
    ASSERT_GT(catalogue.challengeCount(), 1u);
    // Counting from a fixed day keeps the result independent of the clock; day 20000 after the
    // epoch is 2024-10-04.
    system_clock::time_point day0{days(20000)};
    std::set<std::string> ids;
    for (size_t d = 0; d < catalogue.missionCount(); ++d) {
        auto m = protocol::MissionRecord::Parse(catalogue.MissionFor(day0 + days(d)));
        ASSERT_TRUE(m);
        ids.insert(m->id);
        // The loop runs over missionCount days, so challenges are checked only for parsing and for
        // carrying the day asked for, not for taking turns.
        auto c = protocol::ChallengeRecord::Parse(catalogue.ChallengeFor(day0 + days(d)));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->date, DayText(day0 + days(d)));
    }
    EXPECT_EQ(ids.size(), catalogue.missionCount());
    // 23 hours into the day still gives the same date: the text rounds down to the whole UTC day.
    EXPECT_EQ(DayText(system_clock::time_point{days(20000)} + std::chrono::hours(23)),
              "2024-10-04");
}

TEST(DailyCatalogueTest, NamesTheBadEntry) {
    const std::string mission = R"({"id":"M1","item":0,"count":5,"reward":0,"amount":100})";
    const std::string challenge = R"({"id":"C1","word":"RUN","reward":1,"min":1,"max":3})";
    // The arguments go between the array brackets as they are, so each may be empty or hold
    // several entries joined by commas.
    auto file = [](const std::string& m, const std::string& c) {
        return R"({"missions":[)" + m + R"(],"challenges":[)" + c + "]}";
    };
    DailyCatalogue catalogue;
    // The unchanged pair must load first; otherwise the cases below could fail for a reason other
    // than their own change.
    ASSERT_EQ(catalogue.LoadText(file(mission, challenge), "daily.json"), "");

    // Each text is paired with a piece of the error it must cause. Entries are counted from 0, so
    // a bad second challenge is reported as "challenge 1".
    const std::pair<std::string, const char*> cases[] = {
        {"{", "not a JSON object"},
        {R"({"missions":[]})", "needs the arrays"},
        {file(R"({"id":"M;1","item":0,"count":5,"reward":0,"amount":100})", challenge),
         "mission 0"},
        {file(R"({"id":"M1","item":0,"count":0,"reward":0,"amount":100})", challenge), "\"count\""},
        {file(R"({"id":"M1","item":0,"count":5,"reward":5,"amount":100})", challenge),
         "\"reward\""},
        {file(R"({"id":"M1","item":"0","count":5,"reward":0,"amount":100})", challenge),
         "\"item\""},
        {file(mission, R"({"id":"C1","word":"run","reward":1,"min":1,"max":3})"), "challenge 0"},
        {file(mission, R"({"id":"C1","word":"RUN","reward":1,"min":3,"max":3})"), "\"max\""},
        {file(mission, challenge + R"(,{"id":"C2","word":"A;B","reward":1,"min":1,"max":3})"),
         "challenge 1"},
    };
    for (const auto& [text, expected] : cases) {
        // LoadText returns an empty string on success, so a bad text that is accepted fails both
        // checks.
        std::string error = catalogue.LoadText(text, "daily.json");
        EXPECT_NE(error.find(expected), std::string::npos) << text << " -> " << error;
        EXPECT_TRUE(error.starts_with("daily.json")) << error;
    }
    // Empty arrays are a valid catalogue; a day without a mission is then answered with the text
    // "null".
    DailyCatalogue empty;
    ASSERT_EQ(empty.LoadText(file("", ""), "daily.json"), "");
    EXPECT_EQ(empty.MissionFor(system_clock::now()), "null");
}

}  // namespace
}  // namespace qv::score

// The wire formats the game and the score server share.
#include <gtest/gtest.h>

#include "server/protocol/AvatarAddress.h"
#include "server/protocol/Form.h"
#include "server/protocol/ListText.h"
#include "server/protocol/NameRule.h"
#include "server/protocol/Records.h"

namespace qv::protocol {
namespace {

// The value holds every byte from 0 to 255, so it includes "&", "=", "%", "+" and NUL. Any of
// these left unescaped, or a string cut at NUL, would break the round trip.
TEST(FormTest, EncodesAndDecodesEveryByte) {
    std::string every;
    for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
    Form form;
    form.Add("name", "Ann & Bo = 100% ;\n").Add("every", every).Add("empty", "");
    std::string body = form.Encode();
    EXPECT_EQ(body.find_first_of(" \n;"), std::string::npos);
    auto back = Form::Decode(body);
    ASSERT_TRUE(back);
    // Comparing the fields with the originals also shows that the empty one comes back as present
    // and empty.
    EXPECT_EQ(back->Fields(), form.Fields());
}

TEST(FormTest, ReadsBrowserFormsAndRefusesBrokenEscapes) {
    // "+" becomes a space, the empty part between the two "&" is skipped, and "c" without "=" is a
    // field with an empty value.
    auto form = Form::Decode("a=1+2&b=%41%62&&c&a=second");
    ASSERT_TRUE(form);
    EXPECT_EQ(*form->Find("a"), "1 2");  // the first of two wins
    EXPECT_EQ(*form->Find("b"), "Ab");
    EXPECT_EQ(*form->Find("c"), "");
    // A missing field gives a null pointer, which keeps it apart from a present but empty one;
    // callers must check before they dereference.
    EXPECT_EQ(form->Find("d"), nullptr);
    // A "%" needs two hex digits after it, in names as in values. One bad escape refuses the whole
    // form, even when the fields before it are sound.
    for (const char* broken : {"a=%", "a=%4", "a=%G1", "%zz=1", "a=1&b=%"})
        EXPECT_FALSE(Form::Decode(broken)) << broken;
}

TEST(ListTextTest, ReadsRowsTheWayTheGameDoes) {
    EXPECT_TRUE(ParseList("null").empty());
    EXPECT_TRUE(ParseList("").empty());
    auto rows = ParseList("Ann;Null;30\n\nBo;https://a.example/b.png;20\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[1].rank, 3);  // the blank line still takes a rank
    EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"Bo", "https://a.example/b.png", "20"}));

    EXPECT_EQ(FormatList({}), "null");
    // Rows are written in the order given and the last has no newline after it. An empty list
    // becomes the word "null", which ParseList reads back as no rows.
    EXPECT_EQ(FormatList({{"Ann", "Null", 30}, {"Bo", "Null", 2}}), "Ann;Null;30\nBo;Null;2");
    // Separators and control characters are dropped, not replaced, so a field cannot start a new
    // column or row. The two bytes of the accented letter pass untouched.
    EXPECT_EQ(CleanListField("A;b\nc\r\td\x7F"
                             "\xC3\xA9"),
              "Abcd\xC3\xA9");
}

TEST(RecordsTest, MissionAndChallengeRecords) {
    MissionRecord m{"M01", "2026-05-28", 2, 10, 0, 500};
    EXPECT_EQ(m.ToText(), "M01;2026-05-28;2;10;0;500");
    auto back = MissionRecord::Parse(m.ToText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToText(), m.ToText());

    // The last two numbers share one field, joined by a comma, so the six members make five parts
    // between semicolons.
    ChallengeRecord c{"C01", "2026-05-28", "RUN", 1, 1, 3};
    EXPECT_EQ(c.ToText(), "C01;2026-05-28;RUN;1;1,3");
    auto cb = ChallengeRecord::Parse(c.ToText());
    ASSERT_TRUE(cb);
    EXPECT_EQ(cb->word, "RUN");
    EXPECT_EQ(cb->rewardMax, 3);

    // Too few fields, too many, a word for a number, and a negative number.
    for (const char* bad : {"M;d;1;2;3", "M;d;1;2;3;4;5", "M;d;x;2;3;4", "M;d;-1;2;3;4"})
        EXPECT_FALSE(MissionRecord::Parse(bad)) << bad;
    // The reward needs exactly two numbers: none, one without a comma, three, or a letter all fail
    // the record.
    for (const char* bad : {"C;d;RUN;1", "C;d;RUN;1;13", "C;d;RUN;1;1,3,4", "C;d;RUN;1;a,3"})
        EXPECT_FALSE(ChallengeRecord::Parse(bad)) << bad;
}

// The one rule every stored name goes through, on the score, video, room and social paths.
TEST(NameRuleTest, NamesLoseWhatHidesOrOverlapsAndBlankStaysBlank) {
    const std::string acute = "\xCC\x81";  // U+0301, a combining mark
    // One letter and 40 two-byte marks make 81 bytes, under the limit of 100, so this name is
    // judged by its marks and not its length. Three of them are kept.
    std::string stacked = "Z";
    for (int i = 0; i < 40; ++i) stacked += acute;
    // Some literals are split because a hex escape takes in every hex digit after it: "\xAE"
    // followed directly by "enil" would swallow the "e".
    struct Case {
        std::string in;
        bool valid;
        std::string out;
    } cases[] = {
        {"Ann", true, "Ann"},
        {"  Bo  ", true, "Bo"},
        {"Ev\xE2\x80\xAE"
         "enil",
         true, "Evenil"},  // U+202E, right-to-left override
        {"A\xE2\x80\x8B"
         "B\xE2\x81\xA6"
         "C",
         true, "ABC"},  // zero-width space, isolate
        {"Tab\tNew\nline\x7F", true, "TabNewline"},
        {"\xE2\x80\x8B \xE2\x80\x8F", true, ""},  // nothing visible: blank
        {stacked, true, "Z" + acute + acute + acute},
        {"Vi\xE1\xBB\x87t", true, "Vi\xE1\xBB\x87t"},  // precomposed letters stay
        {"\xC3\x28", false, ""},
        {std::string(101, 'n'), false, ""},
    };
    for (const Case& c : cases) {
        // The old text shows that a valid name, even a blank one, overwrites out. For a refused
        // name only the result is checked.
        std::string out = "stale";
        EXPECT_EQ(CleanName(c.in, 100, out), c.valid) << c.in;
        if (c.valid) {
            EXPECT_EQ(out, c.out) << c.in;
        }
    }
}

TEST(AvatarAddressTest, OnlyTrustedHostsPass) {
    // The entries come in three forms: a bare host, a host with its port, and a full address that
    // also fixes the scheme. The path of the last is not compared, as /7/picture passes although
    // the entry says /v1/.
    const std::vector<std::string> hosts = {"pics.example", "127.0.0.1:8470",
                                            "https://graph.example/v1/"};
    struct Case {
        const char* url;
        bool trusted;
    } cases[] = {
        {"https://pics.example/a.png", true},
        {"HTTP://Pics.Example/a.png", true},
        {"http://pics.example:80/a.png", true},
        {"http://127.0.0.1:8470/graph/7/picture?g&width=128", true},
        {"https://graph.example/7/picture", true},
        {"http://graph.example/7/picture", false},  // the entry names https only
        {"http://pics.example:8080/a.png", false},
        {"http://127.0.0.1:8471/a.png", false},
        {"http://127.0.0.1/a.png", false},
        {"http://pics.example@evil.example/a.png", false},
        {"http://evil.example\\@pics.example/a.png", false},
        {"http://pics.example.evil.example/", false},
        {"http://169.254.169.254/latest", false},
        {"ftp://pics.example/a.png", false},
        // A trusted host serves more than pictures: nothing else may stand as an avatar.
        {"http://127.0.0.1:8470/videos/0123456789abcdef0123456789abcdef.mp4", false},
        {"http://127.0.0.1:8470/healthz", false},
        {"http://127.0.0.1:8470/videos/%2e%2e/x.png", false},
        {"Null", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsTrustedAvatar(c.url, hosts), c.trusted) << c.url;
}

}  // namespace
}  // namespace qv::protocol

/*
 * Checks how marked-up UTF-8 strings become coloured characters, wrapped lines and glyph quads.
 * The RichText cases call the parser and decoder directly, while the TextLayoutTest cases go
 * through TextLayout::Build with a font borrowed from one FontLibrary that the suite shares. Their
 * assertions read the lines, size and mesh of the result, in which four consecutive vertices make
 * one glyph. The last case drives a GlyphAtlas by itself, without fonts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/FontLibrary.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"

namespace qv {
namespace {

TEST(RichText, ColourTagsNestAndMalformedOnesStayText) {
    // white is also the base colour handed to the parser, so characters outside any tag are
    // expected to come back white.
    const Color32 white(255, 255, 255, 255), green(0, 128, 0, 255), lime(0, 255, 0, 255);
    struct Case {
        const char* text;
        std::u32string plain;
        std::vector<Color32> colors;  // per character, when given
    };
    // In the second row the hex colour ends in alpha 0x80, which is 128, and closing it returns to
    // lime, not to white. An unclosed tag still disappears from the text, while an unknown colour
    // name or a closing tag with nothing open stays visible.
    const Case cases[] = {
        {"a<color=green>b</color>c", U"abc", {white, green, white}},
        {"<color=lime>x<color=#FF000080>y</color>z</color>",
         U"xyz",
         {lime, Color32(255, 0, 0, 128), lime}},
        {"<color=orange>open", U"open", {}},
        {"<color=nonsense>x</color>", U"<color=nonsense>x</color>", {}},
        {"a</color>b", U"a</color>b", {}},
        {"1 < 2 > 0", U"1 < 2 > 0", {}},
        {"<COLOR=\"Yellow\">y</Color>", U"y", {Color32(255, 255, 0, 255)}},
    };
    for (const Case& c : cases) {
        auto chars = RichText::Parse(c.text, white);
        std::u32string plain;
        for (const auto& ch : chars) plain.push_back(ch.codepoint);
        EXPECT_EQ(plain, c.plain) << c.text;
        // Bounded by both sizes: rows without colours check the text only, and a length mismatch
        // reported above cannot index past the parsed characters.
        for (size_t i = 0; i < c.colors.size() && i < chars.size(); ++i)
            EXPECT_EQ(chars[i].color, c.colors[i]) << c.text << " at " << i;
    }
    auto plainOnly = RichText::Parse("<color=red>x</color>", white, false);
    // With false as third argument the markup is ordinary text: 11 characters of opening tag, the
    // x and 8 of closing tag make 20.
    EXPECT_EQ(plainOnly.size(), 20u);
    // A faded label fades its coloured words too.
    auto faded = RichText::Parse("<color=red>x</color>", Color32(255, 255, 255, 100));
    // The tag supplies the red, the base colour the alpha of 100.
    EXPECT_EQ(faded[0].color, Color32(255, 0, 0, 100));
}

TEST(RichText, Utf8DecodingReplacesBrokenBytes) {
    // One sequence of each length, from one byte for the A to four for the emoji.
    EXPECT_EQ(RichText::DecodeUtf8("Aé日😀"), (std::vector<char32_t>{'A', 0xE9, 0x65E5, 0x1F600}));
    // 0xC3 announces a second byte that never comes, so the cut sequence yields one replacement
    // character.
    EXPECT_EQ(RichText::DecodeUtf8("a\xC3"), (std::vector<char32_t>{'a', 0xFFFD}));
    // These three bytes are an overlong spelling of the slash. Each is replaced separately, and
    // decoding resumes at the '!'.
    EXPECT_EQ(RichText::DecodeUtf8("\xE0\x80\xAF!"),
              (std::vector<char32_t>{0xFFFD, 0xFFFD, 0xFFFD, '!'}));
    EXPECT_EQ(RichText::DecodeUtf8("\xFF"), (std::vector<char32_t>{0xFFFD}));
}

class TextLayoutTest : public ::testing::Test {
protected:
    // Runs once before the first case of the suite, so whatever the library gathers in one case
    // carries over to the next.
    static void SetUpTestSuite() { fonts_ = new FontLibrary(); }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
    }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the cases can use fonts_ without
        // checking it themselves.
        if (!fonts_->ok()) GTEST_SKIP() << fonts_->error();
    }
    TextSettings Settings(int size = 20) const {
        TextSettings s;
        // get() hands over a plain pointer that shares no ownership, so these settings are usable
        // only while the font lives.
        s.font = fonts_->sans().get();
        s.size = size;
        return s;
    }
    // Counts drawn glyphs, not characters: 8 vertices mean 2 quads, and a character without ink
    // adds none.
    static int Quads(const TextLayoutResult& r) {
        return static_cast<int>(r.mesh.vertices.size() / 4);
    }
    static FontLibrary* fonts_;
};
FontLibrary* TextLayoutTest::fonts_ = nullptr;

TEST_F(TextLayoutTest, EveryLanguageOfTheGameHasItsGlyphs) {
    // The "tap to play" row of the text tables, one per language code.
    const std::pair<const char*, const char*> rows[] = {
        {"EN", "Tap to play"},        {"RU", "Побежали!"},           {"FR", "Appuyez pour jouer"},
        {"DE", "Tippen sie spielen"}, {"ES", "Toque para jugar"},    {"PT", "Toque para jogar"},
        {"SA", "انقر للعب"},          {"JP", "タップして 再生する"}, {"KR", "재생하려면 탭하세요"},
        {"CN", "点击播放"},           {"VN", "Táp để chơi"},
    };
    for (const auto& [code, text] : rows) {
        LanguageFonts lf = fonts_->ForLanguage(code);
        // Both fonts of a language have to supply the whole row, since either may be asked to show
        // it.
        for (Font* f : {lf.title.get(), lf.body.get()}) {
            ASSERT_NE(f, nullptr) << code;
            for (char32_t cp : RichText::DecodeUtf8(text)) {
                GlyphInfo g = f->Glyph(cp, 24);
                EXPECT_TRUE(g.found) << code << " U+" << std::hex << static_cast<uint32_t>(cp);
                // A space must be found like the rest, but its bitmap may be empty.
                if (cp != ' ') {
                    EXPECT_GT(g.width, 0) << code << " U+" << std::hex << static_cast<uint32_t>(cp);
                }
            }
        }
    }
    // Latin fonts reach the CJK face through their fallback chain.
    EXPECT_TRUE(fonts_->sansBold()->Glyph(0x5206, 24).found);
}

TEST_F(TextLayoutTest, CharactersNoFontHasTakeNoRoomAndDrawNothing) {
    TextLayoutResult r;
    // Only a and b have ink. Between and after them stand a zero-width space, a private-use code
    // point and a control character.
    TextLayout::Build("a\u200Bb\U0010FFFD\x01", Settings(), Rect(0, 0, 500, 100), r);
    EXPECT_EQ(Quads(r), 2);
    GlyphInfo none = fonts_->sans()->Glyph(0x10FFFD, 20);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.advance, 0);
}

TEST_F(TextLayoutTest, WrapsWordsInsideTheRectAndHonoursLineBreaks) {
    TextSettings s = Settings();
    const Rect rect(10, 20, 150, 400);
    TextLayoutResult r;
    TextLayout::Build("While running, you will see different items on your way.\nPick them up", s,
                      rect, r);
    // Fatal on failure, because lines[0], lines[1] and back() are read below.
    ASSERT_GE(r.lines.size(), 4u);
    for (const TextLine& l : r.lines) EXPECT_LE(l.width, rect.width);
    for (const UIVertex& v : r.mesh.vertices) {
        // Glyph bitmaps can overhang their advance a little, hence the 2 units of slack on both
        // sides.
        EXPECT_GE(v.position.x, rect.x - 2);
        EXPECT_LE(v.position.x, rect.xMax() + 2);
    }
    // The explicit break starts "Pick" on a line of its own.
    const TextLine& last = r.lines.back();
    // 4 + 1 + 4 + 1 + 2 = 12 characters, so the newline itself is not counted.
    EXPECT_EQ(last.charCount, 12u);
    // Lines run downwards from the top of the rect.
    EXPECT_LT(r.lines[1].baseline, r.lines[0].baseline);
    // y grows upwards: the rect spans 20 to 420, and the first baseline may not lie above 420.
    EXPECT_LE(r.lines[0].baseline, rect.yMax());

    s.wrap = false;
    TextLayout::Build("While running, you will see", s, rect, r);
    EXPECT_EQ(r.lines.size(), 1u);
    // An unwrapped line may overflow, and the reported size is its real width, not one clamped to
    // 150.
    EXPECT_GT(r.size.x, rect.width);
}

TEST_F(TextLayoutTest, TextWithoutSpacesWrapsBetweenCJKCharacters) {
    TextSettings s = Settings();
    s.font = fonts_->cjk().get();
    TextLayoutResult r;
    TextLayout::Build("点击播放点击播放点击播放。", s, Rect(0, 0, 90, 400), r);
    ASSERT_GE(r.lines.size(), 3u);
    for (const TextLine& l : r.lines) EXPECT_LE(l.width, 90.0f);
    // Closing punctuation never starts a line.
    const TextLine& last = r.lines.back();
    // If an ideograph advances by about the font size, 20, four fit in 90 and the 13 characters
    // would split 4, 4, 4, 1 with the full stop alone. Two or more on the last line mean that it
    // took a neighbour along.
    EXPECT_GE(last.charCount, 2u);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRect) {
    const Rect rect(100, 200, 300, 120);
    struct Case {
        TextAnchor anchor;
        int col, row;  // 0 left/top, 1 centre/middle, 2 right/bottom
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},   {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerRight, 2, 2},  {TextAnchor::UpperCenter, 1, 0},
                          {TextAnchor::MiddleRight, 2, 1}, {TextAnchor::LowerLeft, 0, 2}};
    for (const Case& c : cases) {
        TextSettings s = Settings(24);
        s.alignment = c.anchor;
        TextLayoutResult r;
        TextLayout::Build("Hi there", s, rect, r);
        // The bounds start inverted, so the first vertex replaces all four.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const UIVertex& v : r.mesh.vertices) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        SCOPED_TRACE(static_cast<int>(c.anchor));
        // The bounds come from glyph quads, so side bearings and unused ascent or descent leave
        // small gaps to the rect.
        const float slack = 6;
        const float xs[3] = {x0 - rect.x, (x0 + x1) / 2 - rect.center().x, x1 - rect.xMax()};
        // Row 0 is the top, which with y growing upwards compares y1 with yMax, 320. Row 2
        // compares y0 with rect.y, 200.
        const float ys[3] = {y1 - rect.yMax(), (y0 + y1) / 2 - rect.center().y, y0 - rect.y};
        EXPECT_NEAR(xs[c.col], 0, slack);
        EXPECT_NEAR(ys[c.row], 0, slack);
    }
}

TEST_F(TextLayoutTest, BestFitAndTruncationKeepTextInsideTheRect) {
    TextSettings s = Settings();
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 60;
    const Rect rect(0, 0, 200, 50);
    TextLayoutResult r;
    TextLayout::Build("Get free Keys, Hoverboard", s, rect, r);
    EXPECT_LT(r.fontSize, 60);
    EXPECT_GT(r.fontSize, 8);
    EXPECT_LE(r.size.y, rect.height + 0.5f);
    TextLayoutResult bigger;
    s.bestFit = false;
    // One size more has to overflow the height of 50, which proves that best fit chose the largest
    // fitting size and not just a fitting one.
    s.size = r.fontSize + 1;
    TextLayout::Build("Get free Keys, Hoverboard", s, rect, bigger);
    EXPECT_GT(bigger.size.y, rect.height);

    TextSettings t = Settings(20);
    t.truncate = true;
    // Two lines of size 20 fit in a height of 50 and a third does not, so the last two are
    // dropped.
    TextLayout::Build("one\ntwo\nthree\nfour", t, Rect(0, 0, 200, 50), r);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.lines.size(), 2u);
}

TEST_F(TextLayoutTest, GlyphQuadsSampleTheirOwnAtlasPixels) {
    TextLayoutResult r;
    TextLayout::Build("<color=#00FF00>Go</color>", Settings(32), Rect(0, 0, 300, 60), r);
    ASSERT_EQ(Quads(r), 2);
    const Texture& atlas = *fonts_->atlasTexture();
    for (int q = 0; q < 2; ++q) {
        // Vertices 0 and 2 are opposite corners, so their differences give the width and height of
        // the quad.
        const UIVertex& lo = r.mesh.vertices[q * 4];
        const UIVertex& hi = r.mesh.vertices[q * 4 + 2];
        EXPECT_EQ(lo.color, Color32(0, 255, 0, 255));
        // Quad and atlas box are the same number of pixels: no scaling blur.
        EXPECT_FLOAT_EQ(hi.position.x - lo.position.x, hi.uv.x - lo.uv.x);
        EXPECT_FLOAT_EQ(hi.position.y - lo.position.y, hi.uv.y - lo.uv.y);
        // uv is in atlas pixels here, not in 0 to 1, so it serves directly as GetPixel
        // coordinates. A quad that pointed at empty atlas space would count no covered pixels.
        int covered = 0;
        for (int y = static_cast<int>(lo.uv.y); y < static_cast<int>(hi.uv.y); ++y)
            for (int x = static_cast<int>(lo.uv.x); x < static_cast<int>(hi.uv.x); ++x)
                covered += atlas.GetPixel(x, y).a > 128;
        EXPECT_GT(covered, 30);
    }
    EXPECT_FALSE(TextLayout::Stale(r, *fonts_->sans()));
}

TEST(GlyphAtlasTest, GrowsKeepingGlyphsThenStartsANewGeneration) {
    GlyphAtlas atlas(64, 128);
    std::vector<uint8_t> bitmap(30 * 30, 255);
    int x = 0, y = 0;
    ASSERT_TRUE(atlas.Place(30, 30, bitmap.data(), 30, x, y));
    // Kept to look the first glyph up again after the page has grown.
    const int fx = x, fy = y;
    // 32 x 32 with padding: four fill the first page, the fifth doubles it.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(atlas.Place(30, 30, bitmap.data(), 30, x, y));
    EXPECT_EQ(atlas.texture()->width(), 128);
    // Growing must leave old glyphs at their coordinates, or quads built earlier would show the
    // wrong pixels. That is why the generation is still 1 here.
    EXPECT_EQ(atlas.texture()->GetPixel(fx + 5, fy + 5).a, 255);
    EXPECT_EQ(atlas.generation(), 1u);
    // A 128 x 128 page holds 4 x 4 = 16 of these glyphs. Five are in, so the twelfth of this loop
    // is number 17, finds no room and starts generation 2.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(atlas.Place(30, 30, bitmap.data(), 30, x, y));
    EXPECT_EQ(atlas.generation(), 2u);
    // A width of 200 exceeds the limit of 128, so no amount of growing or starting over could
    // help.
    EXPECT_FALSE(atlas.Place(200, 10, bitmap.data(), 30, x, y));
}

}  // namespace
}  // namespace qv

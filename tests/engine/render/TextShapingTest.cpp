// Shaping and display order: Arabic joins and reads right to left with its numbers
// left to right, names in any script find a face, and lines break between words.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/FontLibrary.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextShaper.h"

namespace qv {
namespace {

class TextShapingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts_ = new FontLibrary(); }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
    }
    void SetUp() override {
        if (!fonts_->ok()) GTEST_SKIP() << fonts_->error();
    }
    ShapedText Shape(const std::u32string& text, Font* font = nullptr) {
        chars_.assign(text.begin(), text.end());
        ShapedText out;
        TextShaper::Shape(chars_, font ? *font : *fonts_->sansBold(), 24, 48, out);
        return out;
    }
    // Every glyph of the line, left to right as drawn.
    std::vector<ShapedGlyph> Drawn(const ShapedText& t) {
        std::vector<ShapedPiece> pieces;
        TextShaper::VisualOrder(t, 0, static_cast<uint32_t>(chars_.size()), pieces);
        std::vector<ShapedGlyph> out;
        for (const ShapedPiece& p : pieces)
            for (const ShapedGlyph& g : p.run->glyphs)
                if (g.cluster >= p.begin && g.cluster < p.end) out.push_back(g);
        return out;
    }
    std::vector<char32_t> chars_;
    static FontLibrary* fonts_;
};
FontLibrary* TextShapingTest::fonts_ = nullptr;

TEST_F(TextShapingTest, ArabicTakesItsJoinedFormsAndReadsRightToLeft) {
    // "عربى": initial ain, final reh, initial beh, final alef maksura.
    const std::u32string word = U"\u0639\u0631\u0628\u0649";
    std::vector<ShapedGlyph> drawn = Drawn(Shape(word));
    ASSERT_EQ(drawn.size(), 4u);
    for (size_t k = 0; k < drawn.size(); ++k) {
        const uint32_t cluster = drawn[k].cluster;
        // Right to left: the last letter is drawn leftmost.
        EXPECT_EQ(cluster, 3 - k);
        // A letter shaped on its own takes its isolated form.
        std::vector<ShapedGlyph> alone = Drawn(Shape(word.substr(cluster, 1)));
        ASSERT_EQ(alone.size(), 1u);
        const uint32_t isolated = alone[0].glyph;
        EXPECT_NE(isolated, 0u);
        EXPECT_NE(drawn[k].glyph, isolated) << "letter " << cluster << " kept its isolated form";
    }
}

TEST_F(TextShapingTest, NumbersInsideArabicStayLeftToRight) {
    // "النتيجة 1234": the number ends the sentence, so it is drawn at the left.
    const std::u32string line = U"\u0627\u0644\u0646\u062A\u064A\u062C\u0629 1234";
    std::vector<ShapedGlyph> drawn = Drawn(Shape(line));
    ASSERT_GE(drawn.size(), 4u);
    for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(drawn[k].cluster, 8 + k) << k;
    EXPECT_EQ(drawn.back().cluster, 0u);  // the first letter is drawn rightmost

    // The same holds inside a label: the quad drawn leftmost is the "1".
    TextSettings s;
    s.font = fonts_->sansBold().get();
    s.size = 24;
    TextLayoutResult r;
    TextLayout::Build("\u0627\u0644\u0646\u062A\u064A\u062C\u0629 1234", s, Rect(0, 0, 400, 60), r);
    ASSERT_EQ(r.lines.size(), 1u);
    ASSERT_GE(r.mesh.vertices.size(), 4u);
    const UIVertex& first = r.mesh.vertices[0];
    for (const UIVertex& v : r.mesh.vertices) EXPECT_GE(v.position.x, first.position.x - 0.01f);
}

TEST_F(TextShapingTest, NamesInAnyScriptShowRealGlyphsUnderTheLatinFont) {
    const std::pair<const char*, int> names[] = {
        {"김민준", 3}, {"Иван", 4}, {"王小明", 3}, {"さくら", 3}, {"Trần Thị Ánh", 10}, {"أحمد", 4},
    };
    for (const auto& [name, visible] : names) {
        SCOPED_TRACE(name);
        std::vector<char32_t> cps = RichText::DecodeUtf8(name);
        std::vector<ShapedGlyph> drawn =
            Drawn(Shape(std::u32string(cps.begin(), cps.end()), fonts_->sans().get()));
        ASSERT_EQ(drawn.size(), cps.size());
        for (const ShapedGlyph& g : drawn) EXPECT_NE(g.glyph, 0u) << "at " << g.cluster;
        TextSettings s;
        s.font = fonts_->sans().get();
        TextLayoutResult r;
        TextLayout::Build(name, s, Rect(0, 0, 400, 60), r);
        EXPECT_EQ(static_cast<int>(r.mesh.vertices.size() / 4), visible);
    }
}

TEST_F(TextShapingTest, KerningAndCombiningMarksAreApplied) {
    auto width = [&](const std::u32string& t) {
        ShapedText s = Shape(t);
        float w = 0;
        for (float a : s.advance) w += a;
        return w;
    };
    EXPECT_LT(width(U"AV"), width(U"A") + width(U"V"));
    // A decomposed accent sits on its letter and cannot start a line.
    EXPECT_NEAR(width(U"e\u0301"), width(U"\u00E9"), 1.0f);
    EXPECT_EQ(Shape(U"e\u0301").clusterStart[1], 0);
}

TEST_F(TextShapingTest, BestFitShrinksLongWordsInsteadOfCuttingThem) {
    const char* words[] = {"CHALLENGE",  "HERAUSFORDERUNG", "BESTENLISTE",
                           "CLASSEMENT", "CLASIFICACIÓN",   "BẢNG XẾP HẠNG"};
    for (const char* word : words) {
        SCOPED_TRACE(word);
        TextSettings s;
        s.font = fonts_->sansBold().get();
        s.size = 15;
        s.bestFit = true;
        s.minSize = 6;
        s.maxSize = 15;
        const Rect rect(0, 0, 100, 24);
        TextLayoutResult r;
        TextLayout::Build(word, s, rect, r);
        std::vector<char32_t> cps = RichText::DecodeUtf8(word);
        // Every line starts a word: no line begins inside one.
        for (const TextLine& line : r.lines) {
            if (line.firstChar > 0) {
                EXPECT_EQ(cps[line.firstChar - 1], U' ');
            }
        }
        EXPECT_LE(r.size.x, rect.width + 0.5f);
        EXPECT_LE(r.size.y, rect.height + 0.5f);
    }
    // Without room even at the smallest size a word is cut, but only as a last resort.
    TextSettings s;
    s.font = fonts_->sansBold().get();
    s.size = 20;
    TextLayoutResult r;
    TextLayout::Build("HERAUSFORDERUNG", s, Rect(0, 0, 60, 200), r);
    EXPECT_GT(r.lines.size(), 1u);
}

}  // namespace
}  // namespace qv

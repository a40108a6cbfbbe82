// Every label of every page and dialog of the main scene, in every language, laid out at the
// pixel scale of each window size the game is played at: none may run past its box or lie
// outside the 480 x 800 layout, where the window cuts it.
#include <cmath>
#include <set>
#include <sstream>

#include "content/ui/MainPageArt.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "game/localization/AllLanguages.h"
#include "game/localization/ColorMarkup.h"
#include "game/online/PageAchievement.h"
#include "game/run/RunFixture.h"

namespace qv {
namespace {

struct WindowSize {
    int width, height;
};
// The layout keeps the reference shape, scaled to fit: only the pixels per unit change.
constexpr WindowSize kSizes[] = {{540, 900}, {1280, 720}, {900, 540}};
constexpr float kSlack = 1.5f;  // pixels of rounding

float PixelsPerUnit(WindowSize s) {
    return std::min(s.width / 480.0f, s.height / 800.0f);
}

bool UnderScrollArea(const Transform* t) {
    for (; t; t = t->parent())
        if (t->gameObject()->GetComponent<ScrollRect>()) return true;
    return false;
}

// Lays out the chain from the label's canvas (480 x 800) down to it, shown or not, the way
// the UI lays out what is shown.
void LayOutChain(RectTransform* rt) {
    std::vector<RectTransform*> chain;
    for (Transform* t = &rt->transform(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<Canvas>()) break;
        if (auto* r = t->gameObject()->GetComponent<RectTransform>()) chain.push_back(r);
    }
    Rect parent{-240, -400, 480, 800};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->Layout(&parent);
        parent = (*it)->rect();
    }
}

// The box of a label in the canvas's units, with its lower-left corner in canvas space.
Rect CanvasRect(RectTransform* rt) {
    const Rect local = rt->rect();
    Vector3 corner = rt->transform().TransformPoint({local.x, local.y, 0});
    Vector3 far = rt->transform().TransformPoint({local.xMax(), local.yMax(), 0});
    Transform* root = &rt->transform();
    while (root->parent() && !root->gameObject()->GetComponent<Canvas>()) root = root->parent();
    corner = root->InverseTransformPoint(corner);
    far = root->InverseTransformPoint(far);
    return {corner.x, corner.y, far.x - corner.x, far.y - corner.y};
}

std::string PathOf(const Transform* t) {
    std::string path;
    for (; t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
    return path;
}

class LabelFitTest : public RunFixture {
protected:
    // Relabels everything the way a change of language does.
    void Relabel(int language) {
        Modules::indexLanguage = language;
        for (Component* c : world().FindObjectsOfType<Component>(true))
            c->CallMethod("ChangeAllLanguage");
        Frames(1);
    }

    // Problems of one label at one window size, "" when it fits.
    std::string Check(Text& t, WindowSize size) {
        auto* rt = t.gameObject()->GetComponent<RectTransform>();
        if (!rt || t.text.empty()) return {};
        const float scale = PixelsPerUnit(size);
        LayOutChain(rt);
        const Rect box = rt->rect();
        if (box.width <= 1 || box.height <= 1) return {};
        FontLibrary& fonts = host_->fonts();
        TextSettings s;
        s.font = t.font ? t.font.get() : (t.bold ? fonts.sansBold() : fonts.sans()).get();
        s.size = std::max(1, static_cast<int>(std::lround(t.fontSize * scale)));
        s.maxSize = s.size;
        s.minSize = std::max(1, static_cast<int>(std::lround(t.minSize * scale)));
        s.bestFit = t.bestFit;
        s.wrap = t.wrap;
        s.richText = t.richText;
        s.lineSpacing = t.lineSpacing;
        s.alignment = t.alignment;
        const Rect px{0, 0, box.width * scale, box.height * scale};
        TextLayoutResult laid;
        TextLayout::Build(t.text, s, px, laid);
        std::ostringstream out;
        if (laid.size.x > px.width + kSlack)
            out << " too wide: " << laid.size.x << " > " << px.width << " px";
        if (laid.size.y > px.height + kSlack)
            out << " too tall: " << laid.size.y << " > " << px.height << " px";
        if (!UnderScrollArea(&t.transform())) {
            const Rect r = CanvasRect(rt);
            // Only what is drawn counts: the label's text, aligned in its box.
            const float used = std::min(r.width, laid.size.x / scale);
            const int col = static_cast<int>(t.alignment) % 3;
            const float left = col == 0   ? r.x
                               : col == 1 ? r.x + (r.width - used) / 2
                                          : r.xMax() - used;
            if (left < -240 - kSlack || left + used > 240 + kSlack)
                out << " cut by the window's side (x " << left << " to " << left + used << ")";
        }
        return out.str();
    }
};

TEST_F(LabelFitTest, EveryLabelFitsInEveryLanguageAndWindowSize) {
    Launch();
    // Boards with the longest names the server keeps, with and without spaces.
    if (auto* boards = world().FindObjectOfType<PageAchievement>(true)) {
        const std::string rows = std::string(38, 'W') + ";Null;99999999\n" +
                                 "Maximilian Alexander von Wolkenstein-Tr;Null;1234567\n";
        for (auto board : {PageAchievement::Board::Country, PageAchievement::Board::World})
            ASSERT_TRUE(boards->ShowBoard(board, rows));
    }
    std::set<std::string> problems;
    for (int language = 0; language < static_cast<int>(AllLanguages::listLangShort.size());
         ++language) {
        if (!AllLanguages::listSupport[language]) continue;
        Relabel(language);
        for (Text* t : world().FindObjectsOfType<Text>(true)) {
            if (t->gameObject()->isDestroyed()) continue;
            for (WindowSize size : kSizes)
                if (std::string why = Check(*t, size); !why.empty()) {
                    problems.insert(AllLanguages::listLangShort[language] + " " +
                                    std::to_string(size.width) + "x" + std::to_string(size.height) +
                                    " " + PathOf(&t->transform()) + " \"" + t->text + "\"" + why);
                    break;
                }
        }
    }
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " labels do not fit:\n" << all;
}

double Luminance(Color32 c) {
    auto channel = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(Color32 a, Color32 b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The words the texts highlight with colour tags stay readable on the dialog cards.
TEST_F(LabelFitTest, HighlightedWordsReadAtFourAndAHalfToOneOnTheCards) {
    Launch();
    const Color32 card(mainui::Colors().card);
    std::set<std::string> checked;
    for (const TextTableInfo& info : AllLanguages::Tables()) {
        if (!info.table) continue;
        for (const std::string& text : *info.table)
            for (const std::string& tag : ColorTagsOf(text)) {
                if (tag.rfind("<color=", 0) != 0 || !checked.insert(tag).second) continue;
                const std::string value = tag.substr(7, tag.size() - 8);
                const auto color = RichText::ParseColor(value);
                ASSERT_TRUE(color) << tag;
                EXPECT_GE(Contrast(*color, card), 4.5) << tag << " in " << info.name;
            }
    }
    EXPECT_TRUE(checked.count("<color=green>"));
}

}  // namespace
}  // namespace qv

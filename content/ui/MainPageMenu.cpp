// The menu layer: the game's title, tap to play, the hoverboard and key
// totals with their free-reward buttons, and the buttons to the other pages
// and dialogs.
#include "content/art/Icons.h"
#include "content/scenes/MainSceneContext.h"
#include "content/ui/Icons.h"
#include "content/ui/MainPageArt.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/MenuTagline.h"
#include "content/ui/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/localization/AllLanguages.h"
#include "game/localization/AutoScaleUILabel.h"

namespace qv {

namespace {

// A total on the top bar with a "+" that opens its free-reward dialog.
Text* AddTotal(MainPageBuild& b, const std::string& name, Transform* parent, Vector2 at,
               float width, std::shared_ptr<Sprite> icon, void (PageMainGame::*getFree)(),
               Ref<GameObject>& effectParent) {
    Text* value = board::AddCounterPill(b.w, name, parent, at, width, std::move(icon));
    value->fontSize = 26;
    board::Outline(value, 1.5f);
    // The pill is reached as the parent of the returned number text, so that text must stay a
    // direct child of it; the page's field receives the pill, not the text.
    GameObject* pill = value->transform().parent()->gameObject();
    effectParent = pill;
    Button* plus = mainui::AddRoundButton(b.w, "GetFree", &pill->transform(), {width * 0.5f + 4, 0},
                                          40, mainui::Colors().green, icons::Plus());
    OnClick(plus, b.page, getFree);
    return value;
}

// A round button with a label under it.
Button* AddSideButton(MainPageBuild& b, const std::string& name, Transform* parent, Vector2 at,
                      Color color, std::shared_ptr<Sprite> icon, Ref<Text>* label) {
    Button* button = mainui::AddRoundButton(b.w, name, parent, at, 68, color, std::move(icon));
    if (label) {
        // The plate grows with the word from the screen edge inwards, so a long word
        // in another language stays on screen.
        const float edge = 234, side = at.x < 0 ? -1.0f : 1.0f;
        // The offset is relative to the button. For a button at x -192, side is -1 and the result
        // is -1 * (234 - 192) = -42, which is -234 in the menu; at x 192 it is 42, which is 234.
        UIImage* plate =
            AddImage(b.w, "LabelBack", &button->transform(), {side * (edge - side * at.x), -46},
                     {100, 26}, board::Pill(), {0, 0, 0, 0.35f});
        RectTransform* plateRect = plate->gameObject()->GetComponent<RectTransform>();
        // With the pivot on the outer edge, a wider plate keeps that edge at -234 or 234 and
        // extends towards the middle. A centred pivot would push half of the growth outwards.
        plateRect->pivot = {at.x < 0 ? 0.0f : 1.0f, 0.5f};
        Text* text =
            AddText(b.w, "Label", &plate->transform(), {0, 1}, {88, 24}, "", board::Style(15));
        text->bestFit = true;
        text->minSize = 9;
        board::Outline(text, 1.5f);
        auto* autoScale = text->gameObject()->AddComponent<AutoScaleUILabel>();
        autoScale->widthStart = 18;
        autoScale->widthPerUnit = 9.5f;
        autoScale->background = plateRect;
        *label = text;
    }
    return button;
}

// Only the holder is animated, so the shadow and the title move as one while the glow and the
// tagline, children of the menu, stay out of that motion. Later siblings are drawn over earlier
// ones, so the shadow is made before the title.
void BuildTitle(MainPageBuild& b, Transform* menu) {
    World& w = b.w;
    UIImage* glow = AddImage(w, "TitleGlow", menu, {0, 250}, {440, 190}, board::Glow(),
                             {1, 0.85f, 0.4f, 0.45f});
    RectTransform* holder = CreateUIRect(w, "Title", menu, {0, 252}, {460, 110});
    holder->gameObject()->AddComponent<Animator>()->controller = mainui::FloatController();
    Text* shadow = AddText(w, "Shadow", &holder->transform(), {3, -5}, {460, 110},
                           AllLanguages::gameName, board::Style(70, {0.25f, 0.05f, 0.35f, 0.85f}));
    (void)shadow;
    Text* title = AddText(w, "Text", &holder->transform(), {0, 0}, {460, 110},
                          AllLanguages::gameName, board::Style(70, mainui::Colors().gold));
    board::Outline(title, 3);
    // Starts with the first language's line; the MenuTagline added below replaces it in Update
    // when the language index differs from the one it has shown. That component looks for a Text
    // on its own object, so it must sit on this one.
    Text* tag = AddText(w, "Tagline", menu, {0, 196}, {420, 30}, MenuTagline::TextFor(0),
                        board::Style(18, mainui::Colors().cream));
    tag->bestFit = true;
    tag->minSize = 11;
    tag->gameObject()->AddComponent<MenuTagline>();
    board::Outline(tag, 1.5f);
    (void)glow;
}

// The animator is on the holder, so the band and the words pulse together. The words are left
// empty here, and the page is given the text.
void BuildTapToPlay(MainPageBuild& b, Transform* menu) {
    World& w = b.w;
    RectTransform* holder = CreateUIRect(w, "TapToPlay", menu, {0, -175}, {360, 70});
    holder->gameObject()->AddComponent<Animator>()->controller = mainui::PulseController();
    UIImage* band = AddImage(w, "Band", &holder->transform(), {0, 0}, {340, 64}, board::Pill(),
                             mainui::Colors().glass);
    (void)band;
    Text* text = AddText(w, "Text", &holder->transform(), {0, 2}, {330, 60}, "", board::Style(38));
    text->bestFit = true;
    text->minSize = 16;
    board::Outline(text, 2.5f);
    b.page.textTapToPlay = text;
}

void BuildPageButtons(MainPageBuild& b, Transform* menu) {
    const mainui::Palette& c = mainui::Colors();
    // One row per tile: label points at the page field that receives the tile's text, and click is
    // the page operation its press runs.
    struct Tile {
        const char* name;
        Color color;
        std::shared_ptr<Sprite> icon;
        Ref<Text>* label;
        void (PageMainGame::*click)();
    } tiles[] = {
        {"ButtonTopRun", c.orange, icons::Trophy(), &b.page.textButTopRun,
         &PageMainGame::ButtonRankingClick},
        {"ButtonHero", c.blue, icons::Hero(), &b.page.textButHero, &PageMainGame::ButtonHeroClick},
        {"ButtonShop", c.green, icons::Cart(), &b.page.textButShop, &PageMainGame::ButtonShopClick},
        {"ButtonOnline", c.purple, icons::Globe(), &b.page.textButOnline,
         &PageMainGame::ButtonOnlineClick},
    };
    // Centres are 114 apart, which leaves 10 between tiles 104 wide: -171, -57, 57, 171, symmetric
    // about the middle. Another tile needs a new start, -228 for five.
    float x = -171;
    for (const Tile& t : tiles) {
        Text* label = nullptr;
        Button* button = mainui::AddTileButton(b.w, t.name, menu, {x, -318}, {104, 104}, t.color,
                                               t.icon, &label);
        *t.label = label;
        OnClick(button, b.page, t.click);
        x += 114;
    }
}

}  // namespace

// Must run before BuildRecordControls, which builds nothing while page.containUIMenu is unset. The
// order of creation also decides what lies on top, so the full-screen tap button comes first.
void BuildMainMenu(MainPageBuild& b) {
    World& w = b.w;
    PageMainGame& page = b.page;
    RectTransform* menuRect = CreateUIStretch(w, "ContainUIMenu", b.canvas);
    Transform* menu = &menuRect->transform();
    page.containUIMenu = menuRect->gameObject();

    // Behind every other control: a tap anywhere else starts the run.
    Button* tap = mainui::AddFullButton(w, "TapArea", menu);
    // ClickPlayGame takes an argument, so OnClick does not fit and the listener is written out. It
    // captures a handle, and a tap after the page is gone does nothing.
    Ref<PageMainGame> ref(&page);
    tap->onClick.AddListener([ref] {
        if (PageMainGame* p = ref.get()) p->ClickPlayGame(true);
    });

    const art::GameIcons& gameIcons = b.ctx.icons;
    // An empty item list gives the pill a null icon instead of reading past the list's end.
    Text* skis = AddTotal(b, "TotalSkis", menu, {-128, 358}, 150,
                          gameIcons.items.empty() ? nullptr : gameIcons.items[0],
                          &PageMainGame::ButtonGetSkisClick, page.parentSkis);
    // Both fields refer to the same text, so a write through either shows in the one pill; the
    // keys below do likewise.
    page.textTotalSkis = page.textSkis = skis;
    Text* keys = AddTotal(b, "TotalKeys", menu, {62, 358}, 130, gameIcons.key,
                          &PageMainGame::ButtonGetKeysClick, page.parentKey);
    page.textTotalKeys = page.textKey = keys;
    Text* note = AddText(w, "TextNoteGetFree", menu, {-30, 318}, {340, 24}, "",
                         board::Style(15, mainui::Colors().cream, false));
    board::Outline(note, 1.2f);
    page.textNoteGetFree = note;
    OnClick(mainui::AddRoundButton(w, "ButtonSetting", menu, {198, 358}, 58, mainui::Colors().blue,
                                   icons::Gear()),
            page, &PageMainGame::ButtonSettingClick);

    BuildTitle(b, menu);

    const mainui::Palette& c = mainui::Colors();
    // The left column steps 106 because a label plate reaches 59 below its button's centre and the
    // next button reaches 34 above its own, 93 in all. The right column has no labels and steps
    // 86.
    OnClick(AddSideButton(b, "ButtonMissions", menu, {-192, 110}, c.teal, icons::Missions(),
                          &page.textButMission),
            page, &PageMainGame::ButtonMissionsClick);
    OnClick(AddSideButton(b, "ButtonChallenge", menu, {-192, 4}, c.pink, icons::Challenge(),
                          &page.textButChallenge),
            page, &PageMainGame::ButtonChallengeClick);
    OnClick(AddSideButton(b, "ButtonRate", menu, {192, 110}, c.gold, icons::Star(), nullptr), page,
            &PageMainGame::ButtonRateClick);
    OnClick(AddSideButton(b, "ButtonShare", menu, {192, 24}, c.blue, icons::Share(), nullptr), page,
            &PageMainGame::ButtonShareClick);
    OnClick(AddSideButton(b, "ButtonInvite", menu, {192, -62}, c.purple, icons::Invite(), nullptr),
            page, &PageMainGame::ButtonInviteClick);

    BuildTapToPlay(b, menu);
    BuildPageButtons(b, menu);

    // The "+N" that rises from a total when it has grown.
    GameObject* effect = w.CreateTemplate("EffectAddTotal");
    effect->AddComponent<RectTransform>()->sizeDelta = {120, 40};
    Text* plus = effect->AddComponent<Text>();
    plus->fontSize = 28;
    plus->bold = true;
    plus->color = mainui::Colors().gold;
    // Keeps the rising text from catching taps meant for the controls under it.
    plus->raycastTarget = false;
    // Plays once over 0.3 seconds, moving up from y -6 to 36 while the colour fades to alpha 0.
    // The clip itself leaves the object in place when it ends, merely transparent.
    AnimationClip rise("EffectAddTotal", WrapMode::Once);
    rise.Track("")
        .Position({{0, {0, -6, 0}}, {0.3f, {0, 36, 0}}})
        .ColorProperty("Text", "color", {{0, mainui::Colors().gold}, {0.3f, {1, 0.8f, 0.16f, 0}}});
    AnimatorController riseController;
    riseController.State("Rise").Clip(rise.Share());
    effect->AddComponent<Animator>()->controller = riseController.Share();
    page.effectAddTotal = effect;
}

}  // namespace qv

/*
 * Builds the leaderboard page in code and wires it to PageAchievement, which sits on the page's
 * camera and receives the texts, panels and templates through its fields. Four tab boards share
 * one frame, and switching tabs means switching those boards on and off. The lists themselves are
 * not built into the frame: the page is given templates with one model row to copy, and a position
 * to put the copies at. Until a list is there, a loading panel in the tab's board stands in and
 * can also offer a retry.
 */
#include "content/ui/LeaderboardPage.h"

#include "content/scenes/MainSceneContext.h"
#include "content/ui/Icons.h"
#include "content/ui/LeaderboardArt.h"
#include "content/ui/LeaderboardLook.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/Widgets.h"
#include "game/effects/AutoDisableMe.h"
#include "game/ghost/GhostRowButton.h"
#include "game/online/BoardNotice.h"
#include "game/online/PageAchievement.h"
#include "game/state/Modules.h"
#include "game/state/TextLoading.h"
#include "game/ui/EffectUpScore.h"

namespace qv {

namespace {

using board::Colors;
using board::Palette;
using board::Style;

// A row is 8 narrower than this, which matches the padding of 4 on either side of the scroll
// column.
constexpr Vector2 kBoardSize{436, 292};
// The step from one row to the next: 52 of row plus 6 of spacing. Five rows take 5 * 52 + 4 * 6 =
// 284, which with 8 of padding fills the board height of 292 exactly, so keep these numbers in
// step.
constexpr float kRowHeight = 58;

Transform* T(GameObject* o) {
    return &o->transform();
}
Transform* T(Component* c) {
    return &c->transform();
}

// Binds a button to a method of the page through a Ref, so a press after the page is destroyed
// does nothing instead of calling into a dead object.
template <class M>
void OnClick(Button* button, PageAchievement* page, M method) {
    button->onClick.AddListener([ref = Ref<PageAchievement>(page), method] {
        if (ref) (ref.get()->*method)();
    });
}

// One board row: background, medal behind the rank, round avatar, name and score.
GameObject* BuildRow(World& w, Transform* content, const std::shared_ptr<Sprite>& avatarNull) {
    const Palette& c = Colors();
    UIImage* row =
        AddImage(w, "Item", content, {0, 0}, {kBoardSize.x - 8, kRowHeight - 6}, board::Panel());
    // The column lays rows out by their preferred height, so the image's own size is not enough to
    // fix it.
    row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = kRowHeight - 6;
    Transform* r = T(row);
    // The row's look component dresses the row from the texts written into it, so it needs
    // references to the pieces made below. A new piece that should change with rank has to be
    // handed over here as well.
    auto* look = row->gameObject()->AddComponent<LeaderboardRowLook>();
    look->background = row;
    // Same size as the background and created right after it, so this tint covers the row but
    // stays behind the medal, avatar and texts.
    UIImage* mine = AddImage(w, "Mine", r, {0, 0}, {kBoardSize.x - 8, kRowHeight - 6},
                             board::Panel(), {1.0f, 0.86f, 0.35f, 0.55f});
    look->mine = mine;
    look->medal = AddImage(w, "Medal", r, {-182, 0}, {40, 40}, board::Disc());
    // Created after the medal at the same spot, so the number reads on top of it.
    Text* index = AddText(w, "Index", r, {-182, 0}, {44, 40}, "1", Style(20, c.rowText));
    look->index = index;
    // The picture comes later, if at all: until it does the default face
    // covers the empty image and steps aside by itself when the picture lands.
    UIImage* avatar = AddImage(w, "Avatar", r, {-134, 0}, {42, 42}, nullptr);
    UIImage* waiting = AddImage(w, "AvatarWait", T(avatar), {0, 0}, {42, 42}, avatarNull);
    waiting->gameObject()->AddComponent<AutoDisableMe>()->imageCheck = avatar;
    // Hides the corners of a square picture by painting over them, so its tint has to match the
    // row behind. It is 2 units larger than the picture to cover the edges, and comes after the
    // default face so that both are cropped to a circle.
    look->cutout = AddImage(w, "Cutout", T(avatar), {0, 0}, {44, 44}, board::AvatarCutout());
    AddImage(w, "Frame", T(avatar), {0, 0}, {46, 46}, board::Ring(), {0.55f, 0.62f, 0.95f, 1});
    Text* name = AddText(w, "Name", r, {-26, 0}, {164, 40}, "",
                         Style(20, c.rowText, true, TextAnchor::MiddleLeft));
    // A long name takes a second, smaller line instead of running over the score.
    name->bestFit = true;
    name->minSize = 10;
    look->name = name;
    Text* score = AddText(w, "Score", r, {150, 0}, {110, 40}, "",
                          Style(22, {0.85f, 0.35f, 0.05f, 1}, true, TextAnchor::MiddleRight));
    // Kept on one line, since a score broken in two would be misread. A long one shrinks from 22
    // towards 14 instead.
    score->wrap = false;
    score->bestFit = true;
    score->minSize = 14;
    look->score = score;
    // "Race this run": the row's run as a ghost.
    UIImage* race = AddImage(w, "ButtonRaceGhost", r, {74, 0}, {40, 34}, board::Pill(), c.play);
    // The button sits between the name and the score, so widening either of those boxes would run
    // into it.
    race->raycastTarget = true;
    race->gameObject()->AddComponent<Button>()->targetGraphic = race;
    race->gameObject()->AddComponent<GhostRowButton>();
    AddImage(w, "Icon", T(race), {1, 0}, {22, 22}, icons::Play());
    return row->gameObject();
}

// A loading panel with its animated text; the text is returned for relabelling. With a page
// it also tells an empty or failed board, and its retry button asks the page again.
GameObject* BuildLoading(World& w, Transform* parent, Ref<Text>& label,
                         PageAchievement* page = nullptr) {
    RectTransform* rt = CreateUIStretch(w, "Loading", parent);
    GameObject* panel = rt->gameObject();
    UIImage* spinner =
        AddImage(w, "Spinner", T(panel), {0, 20}, {54, 54}, board::Ring(), Colors().gold);
    // The negative sign turns it clockwise, one turn in about 1.6 seconds.
    spinner->gameObject()->AddComponent<SpinGraphic>()->degreesPerSecond = -220;
    label = AddText(w, "TextLoading", T(panel), {0, -34}, {400, 40}, "Loading", Style(22));
    label->bestFit = true;
    label->minSize = 12;
    auto* loading = panel->AddComponent<TextLoading>();
    // The label parameter refers to the caller's own field, which was filled just above, so the
    // page and the animation write to the same text.
    loading->textLoading = label.get();
    // Callers without a page get only the spinner and the text, as there is nobody to ask for a
    // retry.
    if (!page) return panel;
    auto* notice = panel->AddComponent<BoardNotice>();
    notice->label = label.get();
    notice->spinner = spinner->gameObject();
    Button* retry = board::AddButton(w, "ButtonRetry", T(panel), {0, -96}, {200, 54},
                                     Colors().tabActive, "", 22);
    OnClick(retry, page, &PageAchievement::ButtonRetryClick);
    // Hidden while loading. The notice holds the button so it can show it when there is something
    // to retry.
    retry->gameObject()->SetActive(false);
    notice->retry = retry;
    return panel;
}

// A tab's board area: title and footer; the loading panel and the board go inside.
GameObject* BuildTabBoard(World& w, Transform* frame, const std::string& name, Ref<Text>& title,
                          Ref<Text>& footer) {
    // In the page's field names the ending B is this title and C this footer, while A is the label
    // on the tab itself.
    RectTransform* rt = CreateUIStretch(w, name, frame);
    title = AddText(w, "Title", T(rt), {0, 166}, {400, 36}, "", Style(24, Colors().gold));
    board::Outline(title.get());
    footer = AddText(w, "Footer", T(rt), {0, -170}, {400, 24}, "",
                     Style(13, {0.6f, 0.66f, 0.95f, 0.7f}));
    return rt->gameObject();
}

// Returns the tab with its Button attached but no click handler. The caller adds that, because
// only it knows which page method belongs to the tab.
UIImage* BuildTab(World& w, Transform* parent, float x, Ref<Text>& label) {
    UIImage* tab = AddImage(w, "Tab", parent, {x, 0}, {110, 48}, board::Pill(), Colors().tabIdle);
    tab->raycastTarget = true;
    tab->gameObject()->AddComponent<Button>()->targetGraphic = tab;
    // Two short lines rather than letters too small to read.
    Text* text = AddText(w, "Text", T(tab), {0, 1}, {100, 40}, "", Style(15));
    text->bestFit = true;
    text->minSize = 10;
    label = text;
    return tab;
}

}  // namespace

// A board template: a scroll area clipping a column of rows; "Content" holds the model row "Item".
GameObject* BuildBoardTemplate(World& w, const std::string& name,
                               const std::shared_ptr<Sprite>& avatarNull) {
    GameObject* root = w.CreateTemplate(name);
    root->SetLayer(Layers::UI());
    auto* rt = root->AddComponent<RectTransform>();
    // A fixed size, not a stretched one, because copies are placed at a point inside a tab's
    // board.
    rt->sizeDelta = kBoardSize;
    ScrollColumn list = AddScrollColumn(w, rt, 6, {4, 4, 4, 4});
    // Stretches rows to the column's width.
    list.column->childForceExpandWidth = true;
    RectTransform* content = list.content;
    // Just one row is built, as the model for the copies. Changing it changes the lists of the
    // tabs that use these templates.
    BuildRow(w, T(content), avatarNull);
    return root;
}

// The boards are built before the tabs, because each tab entry needs the board it belongs to.
// Within the canvas, later pieces are drawn over earlier ones, so moving a block can hide
// something.
PageAchievement* BuildLeaderboardPage(MainSceneContext& ctx) {
    World& w = ctx.world;
    const Palette& c = Colors();
    GameObject* camera = ctx.achievement.camera;
    Transform* canvas = T(ctx.achievement.canvas);
    if (!camera || !canvas) return nullptr;
    auto* page = camera->AddComponent<PageAchievement>();

    // The character stands at the upper left, seen by the page's own camera.
    page->pointShowHero = camera->transform().position() + Vector3{-1.65f, 0.95f, 7.0f};
    page->scaleShowHero = {0.85f, 0.85f, 0.85f};

    // Two faint glows come first so that they stay behind the rest of the page.
    AddImage(w, "GlowA", canvas, {-160, 250}, {420, 420}, board::Glow(),
             {0.45f, 0.35f, 1.0f, 0.35f});
    AddImage(w, "GlowB", canvas, {190, -260}, {520, 520}, board::Glow(),
             {0.95f, 0.35f, 0.75f, 0.22f});

    // --- top bar: home, coins, keys ---
    Button* home =
        board::AddButton(w, "ButtonHome", canvas, {-190, 362}, {70, 54}, c.tabIdle, "", 24);
    AddImage(w, "Icon", T(home), {0, 0}, {40, 40}, icons::Home());
    OnClick(home, page, &PageAchievement::ButtonGoHomeClick);
    // The pill builder returns the value label, not the pill, so the page can write the amount
    // straight into it.
    page->textCoin = board::AddCounterPill(w, "Coins", canvas, {40, 362}, 170, ctx.icons.coin);
    page->textKey = board::AddCounterPill(w, "Keys", canvas, {180, 362}, 100, ctx.icons.key);

    // --- the result card ---
    UIImage* card =
        AddImage(w, "ResultCard", canvas, {70, 250}, {320, 150}, board::Panel(), c.card);
    // Only the rim is drawn, at the card's exact size. The palette colour is rebuilt to lower its
    // alpha to 0.6.
    AddImage(w, "Edge", T(card), {0, 0}, {320, 150}, board::PanelEdge(),
             {c.cardEdge.r, c.cardEdge.g, c.cardEdge.b, 0.6f});
    page->textScore = AddText(w, "TextScore", T(card), {0, 50}, {300, 30}, "", Style(20, c.gold));
    Text* score = AddText(w, "TextHighScore", T(card), {0, 6}, {300, 64}, "0", Style(52));
    board::Outline(score, 2.5f);
    score->gameObject()->AddComponent<EffectUpScore>();
    page->textHighScore = score;
    AddImage(w, "CoinIcon", T(card), {-48, -46}, {34, 34}, ctx.icons.coin);
    Text* coins = AddText(w, "TextHighCoin", T(card), {20, -46}, {110, 36}, "0",
                          Style(28, {1, 0.9f, 0.45f, 1}, true, TextAnchor::MiddleLeft));
    coins->gameObject()->AddComponent<EffectUpScore>();
    board::Outline(coins, 1.5f);
    page->textHighCoin = coins;

    // --- double coins ---
    Button* doubleCoin = board::AddButton(w, "ButtonDoubleCoin", canvas, {70, 148}, {320, 56},
                                          page->colorBlinkCoinA, "", 24);
    AddImage(w, "Video", T(doubleCoin), {-126, 0}, {44, 44}, icons::Play());
    page->textDoubleCoin = doubleCoin->gameObject()->GetComponentInChildren<Text>(true);
    // Moves the centred label 16 to the right to balance the icon on the left.
    page->textDoubleCoin->transform().SetLocalPosition({16, 0, 0});
    page->doubleCoin = doubleCoin;
    OnClick(doubleCoin, page, &PageAchievement::DoubleCoins);

    // --- the board frame with the four tab boards ---
    UIImage* frame =
        AddImage(w, "BoardFrame", canvas, {0, -128}, {456, 372}, board::Panel(), c.card);
    Transform* f = T(frame);
    GameObject* friends =
        BuildTabBoard(w, f, "ParentListFriend", page->textTopFriendB, page->textTopFriendC);
    GameObject* country =
        BuildTabBoard(w, f, "ParentListCountry", page->textTopCountryB, page->textTopCountryC);
    GameObject* worldBoard =
        BuildTabBoard(w, f, "ParentListWorld", page->textTopWorldB, page->textTopWorldC);
    GameObject* race = BuildTabBoard(w, f, "ParentListMultiplayer", page->textTopMultiplayerB,
                                     page->textTopMultiplayerC);
    page->parentListFriend = friends;
    page->parentListCountry = country;
    page->parentListWorld = worldBoard;
    page->parentListMultiplayer = race;
    // The same spot for the four lists. A board 292 high centred at -14 has its top edge at 132,
    // which clears the title, whose lower edge is at 148.
    page->pointListFriend = page->pointListCountry = page->pointListWorld =
        page->pointListMultiplayer = {0, -14, 0};
    // The letters do not follow the tab order: B is the world board and C the country board.
    // Mixing them up would show the loading state in the wrong tab.
    page->panelLoadingA = BuildLoading(w, T(friends), page->textLoadingA, page);
    page->panelLoadingB = BuildLoading(w, T(worldBoard), page->textLoadingB, page);
    page->panelLoadingC = BuildLoading(w, T(country), page->textLoadingC, page);
    page->panelLoadingD = BuildLoading(w, T(race), page->textLoadingD, page);

    // Friends: the player's own row over the login prompt.
    UIImage* own = AddImage(w, "OwnRow", T(friends), {0, 118}, {kBoardSize.x - 8, kRowHeight - 6},
                            board::Panel(), {1.0f, 0.93f, 0.70f, 1});
    // The x positions of rank, picture and score repeat those in BuildRow, so this row lines up
    // with the list rows. Change them together. The name box is wider here because there is no
    // race button beside it.
    page->fbIndex = AddText(w, "Index", T(own), {-182, 0}, {44, 40}, "1", Style(20, c.rowText));
    page->fbAvatar = AddImage(w, "Avatar", T(own), {-134, 0}, {42, 42}, ctx.icons.avatarNull);
    page->fbName = AddText(w, "Name", T(own), {-4, 0}, {200, 40}, "",
                           Style(20, c.rowText, true, TextAnchor::MiddleLeft));
    page->fbScore = AddText(w, "Score", T(own), {150, 0}, {110, 40}, "",
                            Style(22, {0.85f, 0.35f, 0.05f, 1}, true, TextAnchor::MiddleRight));
    page->textNoName = AddText(w, "TextNoName", T(own), {-4, -16}, {200, 20}, "",
                               Style(12, {0.4f, 0.4f, 0.5f, 1}, false, TextAnchor::MiddleLeft));
    // A container for the login button and the bonus note, so the page can hide both with one
    // switch and leave the player's own row visible.
    RectTransform* login = CreateUIStretch(w, "PanelFBLogin", T(friends));
    Button* loginButton = board::AddButton(w, "ButtonLogin", T(login), {0, -10}, {320, 60},
                                           {0.23f, 0.36f, 0.75f, 1}, "", 22);
    page->textLoginFB = loginButton->gameObject()->GetComponentInChildren<Text>(true);
    OnClick(loginButton, page, &PageAchievement::ButtonLoginFacebook);
    page->textNoteBonus =
        AddText(w, "TextNoteBonus", T(login), {0, -72}, {400, 32}, "", Style(18, c.gold));
    page->textNoteBonus->bestFit = true;
    page->textNoteBonus->minSize = 12;
    page->panelFBLogin = login->gameObject();

    // --- tabs ---
    RectTransform* tabs = CreateUIRect(w, "Tabs", canvas, {0, 86}, {456, 50});
    // Pairs each tab button with its board, from which the look can tell which tab to light.
    auto* tabsLook = tabs->gameObject()->AddComponent<LeaderboardTabsLook>();
    tabsLook->idle = c.tabIdle;
    tabsLook->active = c.tabActive;
    struct TabSpec {
        float x;
        // A pointer to the page's field, so that BuildTab can fill it in from inside the loop.
        Ref<Text>* label;
        GameObject* board;
        void (PageAchievement::*click)();
    };
    // Tabs 110 wide at steps of 114 leave gaps of 4 and take 452 of the 456 available. A fifth tab
    // would need new widths.
    for (const TabSpec& entry :
         {TabSpec{-171, &page->textTopFriendA, friends, &PageAchievement::ButtonTopFacebookClick},
          TabSpec{-57, &page->textTopCountryA, country, &PageAchievement::ButtonTopCountryClick},
          TabSpec{57, &page->textTopWorldA, worldBoard, &PageAchievement::ButtonTopWorldClick},
          TabSpec{171, &page->textTopMultiplayerA, race,
                  &PageAchievement::ButtonTopMultiplayerClick}}) {
        UIImage* tab = BuildTab(w, T(tabs), entry.x, *entry.label);
        OnClick(tab->GetComponent<Button>(), page, entry.click);
        tabsLook->tabs.push_back({tab, entry.board});
    }
    // The country board is the one shown first.
    friends->SetActive(false);
    // The boards are switched off only after they are filled and handed to the page and the tabs.
    // At least one must stay on, or the frame would open empty.
    worldBoard->SetActive(false);
    race->SetActive(false);

    // --- bottom: shop and play ---
    Button* shop = board::AddButton(w, "ButtonShop", canvas, {-150, -354}, {140, 64},
                                    {0.25f, 0.72f, 0.35f, 1}, "", 30);
    AddImage(w, "Icon", T(shop), {0, 0}, {48, 48}, icons::Cart());
    OnClick(shop, page, &PageAchievement::ButtonShopClick);
    Button* play = board::AddButton(w, "ButtonPlay", canvas, {78, -354}, {290, 72}, c.play, "", 34);
    // The play button has a single text, so the first one found is its label.
    page->textPlay = play->gameObject()->GetComponentInChildren<Text>(true);
    OnClick(play, page, &PageAchievement::ButtonPlayClick);
    // Swells without fading, since a see-through button would look disabled.
    play->gameObject()->AddComponent<PulseGraphic>()->minAlpha = 1;

    // --- board templates, copied for every list that arrives ---
    page->listTempCountry = BuildBoardTemplate(w, "ListTopCountry", ctx.icons.avatarNull);
    // Separate templates let one board's rows be changed without touching the others. No template
    // is made here for the friends board.
    page->listTempWorld = BuildBoardTemplate(w, "ListTopWorld", ctx.icons.avatarNull);
    page->listTempMultiplayer = BuildBoardTemplate(w, "ListTopMultiplayer", ctx.icons.avatarNull);
    return page;
}

// Gives other screens the same loading panel without a page, so it has neither a notice nor a
// retry button. The caller's label reference is filled before this returns.
GameObject* BuildLoadingPanel(World& w, Transform* parent, Ref<Text>& label) {
    return BuildLoading(w, parent, label);
}

}  // namespace qv

/*
 * Builds the shop page under the canvas of ctx.shopItem and wires its widgets to the components
 * that run it. BuildShopPage puts a PageShopItems on the camera, then lays out the backdrop, the
 * bars and a card with two stacked panels. BuildItems and BuildUpgrades fill those panels with
 * rows from AddRow, store the labels in the page's fields and pass the buy buttons the top bar's
 * coin label, so the top bar has to exist first. Titles and descriptions start empty here.
 * FinishList completes a list once its rows are all made.
 */
#include "content/ui/ShopPage.h"

#include <string>

#include "content/art/UiArt.h"
#include "content/scenes/MainSceneContext.h"
#include "content/ui/Icons.h"
#include "content/ui/LeaderboardLook.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/ShopCatalogue.h"
#include "content/ui/ShopLook.h"
#include "content/ui/UiBuild.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/Widgets.h"
#include "game/ui/ButtonBuyItem.h"
#include "game/ui/ButtonDownItem.h"
#include "game/ui/ButtonUpgradesItem.h"
#include "game/ui/BuyItemController.h"
#include "game/ui/PageShopItems.h"
#include "game/ui/UpgradesController.h"

namespace qv {

namespace {

using shoplook::Colors;

// The lists are kCardWidth - 12 = 444 wide and hold rows of 432, so a row widened past 444 would
// be cut by the view.
constexpr float kCardWidth = 456, kCardHeight = 530;
constexpr float kRowWidth = 432;
// The open height less the closed one, less 8, is the room for the description: 164 - 100 - 8 = 56
// for an item, 164 - 108 - 8 = 48 for an upgrade.
constexpr float kItemRow = 100, kItemRowOpen = 164;
constexpr float kUpgradeRow = 108, kUpgradeRowOpen = 164;
constexpr Vector2 kBuySize{132, 66};
// A row pressed below this height (reference units from the bottom) pulls the
// list up as it opens, so its description is not hidden under the card's edge.
constexpr float kPullUpBelow = 250;

Transform* T(GameObject* o) {
    return &o->transform();
}
Transform* T(Component* c) {
    return &c->transform();
}

// Gathers what AddRow makes for one column while a panel is being built; FinishList then hands the
// rows on to the expanders.
struct List {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Ref<GameObject>> rows;
    std::vector<ButtonDownItem*> expanders;
};

// A clipped, vertically scrolled column of rows inside parent.
List AddList(World& w, Transform* parent, Vector2 at, Vector2 size) {
    List list;
    RectTransform* view = CreateUIRect(w, "ScrollView", parent, at, size);
    ScrollColumn column = AddScrollColumn(w, view, 8, {4, 4, 6, 10});
    list.scroll = column.scroll;
    list.content = column.content;
    return list;
}

struct Row {
    GameObject* root = nullptr;
    Transform* elements = nullptr;  // "AllElements": the fixed top part
    Text* title = nullptr;
    Text* detail = nullptr;
};

// A row: background, icon, title, the expander over the left part and the description
// below the fold. The buy button and the line under the title are the caller's.
Row AddRow(World& w, List& list, const std::string& name, float height, float openHeight,
           const std::shared_ptr<Sprite>& icon) {
    const shoplook::Palette& c = Colors();
    Row row;
    UIImage* back =
        AddImage(w, name, T(list.content), {0, 0}, {kRowWidth, height}, board::Panel(), c.row);
    row.root = back->gameObject();
    row.root->AddComponent<LayoutElement>()->preferredHeight = height;
    // Clips the row to its own rectangle: at the closed height the description lies below the edge
    // and stays hidden until the row grows.
    row.root->AddComponent<RectMask2D>();
    list.rows.emplace_back(row.root);

    RectTransform* top = CreateUIRect(w, "AllElements", T(back), {0, 0}, {kRowWidth, height});
    // Pinned to the row's top edge, so the icon, title and button keep their place when the row
    // grows downwards. With the anchors stretched across, sizeDelta.x is added to the parent's
    // width: leaving it at 432 would make this part 864 wide.
    top->anchorMin = {0, 1};
    top->anchorMax = {1, 1};
    top->pivot = {0.5f, 1};
    top->sizeDelta = {0, height};
    top->anchoredPosition = {0, 0};
    row.elements = T(top);

    AddImage(w, "IconBack", row.elements, {-172, 0}, {78, 78}, board::Disc(),
             {0.05f, 0.05f, 0.2f, 0.45f});
    AddImage(w, "Icon", row.elements, {-172, 0}, {66, 66}, icon)->preserveAspect = true;
    row.title = AddText(w, "Title", row.elements, {-30, 18}, {196, 32}, "",
                        board::Style(21, Color::white(), true, TextAnchor::MiddleLeft));
    row.title->bestFit = true;
    row.title->minSize = 11;
    row.title->wrap = false;
    board::Outline(row.title, 1.5f);

    // The row opens from a press on its left part; the arrow tells it can.
    UIImage* press =
        AddImage(w, "ButDown", row.elements, {-76, 0}, {280, height - 8}, nullptr, {1, 1, 1, 0});
    // AddImage turns raycasts off, so this invisible area has to turn them on to be pressed. It
    // spans x -216 to 64 in the row, which keeps it clear of the buy button, whose left edge is at
    // 148 - 66 = 82.
    press->raycastTarget = true;
    auto* pressButton = press->gameObject()->AddComponent<Button>();
    pressButton->targetGraphic = press;
    pressButton->pressedColor = Color::white();
    // At the foot of the icon: a small disc with a down arrow.
    UIImage* hint = AddImage(w, "Hint", T(press), {-72, -28}, {26, 26}, board::Disc(),
                             {0.1f, 0.1f, 0.3f, 0.9f});
    // The disc is placed relative to the press area, not the row: -76 - 72 = -148, over the lower
    // right part of the icon.
    UIImage* arrow =
        AddImage(w, "Arrow", T(hint), {0, 0}, {18, 18}, icons::Arrow(), {1, 1, 1, 0.9f});
    arrow->transform().SetLocalEulerAngles({0, 0, 90});
    auto* expander = press->gameObject()->AddComponent<ButtonDownItem>();
    // The closed height must match the row's preferredHeight above, and the open one the height
    // the description is sized for below.
    expander->minHeightItem = height;
    expander->maxHeightItem = openHeight;
    expander->objParent = list.content;
    expander->myScrollrect = list.scroll;
    expander->pointWorld = kPullUpBelow;
    list.expanders.push_back(expander);
    OnClick(pressButton, expander, &ButtonDownItem::ButtonClick);

    RectTransform* fold =
        CreateUIRect(w, "Detail", T(back), {0, 0}, {kRowWidth - 40, openHeight - height - 8});
    // Hangs from the row's top edge, shifted down by the closed height, so it starts exactly where
    // the fixed part ends. An item's description covers 100 to 156 of the open 164, leaving 8 free
    // at the foot.
    fold->anchorMin = fold->anchorMax = {0.5f, 1};
    fold->pivot = {0.5f, 1};
    fold->anchoredPosition = {0, -height};
    // Sits along the top edge of the description: for a height of 56 the centre is at 28 - 1 = 27,
    // so the 2-unit line covers 26 to 28.
    AddImage(w, "Line", T(fold), {0, (openHeight - height - 8) * 0.5f - 1}, {kRowWidth - 60, 2},
             nullptr, {1, 1, 1, 0.18f});
    row.detail =
        AddText(w, "TextDetail", T(fold), {0, 0}, {kRowWidth - 40, openHeight - height - 8}, "",
                board::Style(16, Colors().cream, false));
    row.detail->bestFit = true;
    row.detail->minSize = 10;
    return row;
}

// Every expander knows every row of its list, so opening one closes the others.
void FinishList(List& list) {
    // Has to follow the last AddRow of the list; run earlier, the expanders would get just the
    // rows made so far.
    for (ButtonDownItem* e : list.expanders) e->listItems = list.rows;
}

// A line under the title: the title covers y 2 to 34 and this one -30 to -2, so they don't touch.
// BuildUpgrades moves and recolours it.
Text* AddNote(World& w, const Row& row) {
    Text* note = AddText(w, "TextNote", row.elements, {-30, -16}, {196, 28}, "",
                         board::Style(16, Colors().note, false, TextAnchor::MiddleLeft));
    note->bestFit = true;
    note->minSize = 10;
    return note;
}

// The title and detail pointers aim at fields of the page, which lets one loop store the labels of
// different items.
struct ItemRow {
    int code;
    std::shared_ptr<Sprite> icon;
    Ref<Text>* title;
    Ref<Text>* detail;
};

void BuildItems(World& w, PageShopItems& page, Transform* panel, const art::GameIcons& icons,
                Text* coins) {
    const ShopCatalogue& catalogue = CurrentShopCatalogue();
    Text* single = AddText(w, "TextSingleUse", panel, {0, 206}, {400, 26}, "",
                           board::Style(17, Colors().gold, true));
    board::Outline(single, 1.2f);
    page.textSingleUse = single;
    // Covers y -246 to 194, just under the single-use line at 206. The upgrades panel has no such
    // line, so its list is 22 units taller and reaches 215.
    List list = AddList(w, panel, {0, -26}, {kCardWidth - 12, 440});
    // The code names the row, looks up the price and is given to both components of the row, so it
    // must agree with the catalogue's codes. The first icon stays null when there are fewer than
    // three bonus pictures.
    const ItemRow items[] = {
        {2, icons.bonus.size() > 2 ? icons.bonus[2] : nullptr, &page.textHoverboard,
         &page.textHoverboardNote},
        {3, shoplook::ChestIcon(), &page.textChestBox, &page.textChestBoxNote},
        {4, icons.headStart, &page.textHeadStart, &page.textHeadStartNote},
        {5, icons.scoreBooster, &page.textScoreBooster, &page.textScoreBoosterNote},
    };
    for (const ItemRow& entry : items) {
        Row row = AddRow(w, list, "Item" + std::to_string(entry.code), kItemRow, kItemRowOpen,
                         entry.icon);
        *entry.title = row.title;
        *entry.detail = row.detail;
        Text* note = AddNote(w, row);
        // This component and the buy button below share one note label, so either can change what
        // the row says.
        auto* total = row.root->AddComponent<BuyItemController>();
        total->codeItem = entry.code;
        total->textTotal = note;
        page.listSingleItems.emplace_back(row.root);

        Text* price = nullptr;
        Text* label = nullptr;
        Button* buy = shoplook::AddPriceButton(w, row.elements, "ButtonBuy", {148, 0}, kBuySize,
                                               icons.coin, &price, &label);
        // The price is written once, here. Upgrade rows leave theirs blank and hand the label to
        // their controller instead.
        price->text = std::to_string(catalogue.PriceOf(entry.code));
        // Both builders append to textBuy, items first: entries 0 to 3 belong to items and 4 to 9
        // to upgrades.
        page.textBuy.emplace_back(label);
        auto* buyItem = buy->gameObject()->AddComponent<ButtonBuyItem>();
        buyItem->codeItem = entry.code;
        buyItem->textCost = price;
        buyItem->textNote = note;
        buyItem->textCoin = coins;
        buyItem->colorNotCoin = Colors().red;
        OnClick(buy, buyItem, &ButtonBuyItem::ButtonClick);
    }
    FinishList(list);
}

// The level bar: a dark track, a gold fill, and nine ticks between the ten levels.
GameObject* AddLevelBar(World& w, Transform* parent, Vector2 at, Vector2 size, UIImage** fill) {
    art::PanelStyle back;
    back.radius = size.y * 0.5f;
    back.fill = {18, 18, 50, 255};
    back.fillTop = {30, 30, 70, 255};
    back.border = 1.5f;
    back.borderColor = {110, 130, 230, 255};
    UIImage* track = AddImage(w, "ProgressBox", parent, at, size,
                              art::RoundedBarSprite(size.x, size.y, back, "LevelBarBack"));
    art::PanelStyle gold;
    gold.radius = size.y * 0.5f;
    gold.fill = {255, 150, 20, 255};
    gold.fillTop = {255, 226, 90, 255};
    gold.gloss = 0.8f;
    UIImage* bar = AddImage(w, "Fill", T(track), {0, 0}, {size.x - 4, size.y - 4},
                            art::RoundedBarSprite(size.x - 4, size.y - 4, gold, "LevelBarFill"));
    // A filled image shows the part given by fillAmount, from 0 to 1, so the bar's rectangle never
    // needs resizing; it starts empty.
    bar->type = UIImage::Type::Filled;
    bar->fillMethod = UIImage::FillMethod::Horizontal;
    bar->fillAmount = 0;
    // For a width of 196 the step is 19.6, and the ticks run from -98 + 19.6 = -78.4 to 78.4, none
    // of them on the ends.
    const float step = size.x / 10;
    for (int i = 1; i < 10; ++i)
        AddImage(w, "Tick", T(track), {-size.x * 0.5f + step * i, 0}, {2, size.y - 6}, nullptr,
                 {0.05f, 0.05f, 0.2f, 0.55f});
    *fill = bar;
    return track->gameObject();
}

void BuildUpgrades(World& w, PageShopItems& page, Transform* panel, const art::GameIcons& icons,
                   Text* coins) {
    List list = AddList(w, panel, {0, -16}, {kCardWidth - 12, 462});
    // Gives a null icon when the index is past the end, so a shorter icon list still builds the
    // page.
    auto item = [&icons](size_t i) { return i < icons.items.size() ? icons.items[i] : nullptr; };
    // The icon's index is not the upgrade's code: code 0 takes picture 3 and code 5 takes picture
    // 0. Reordering one does not reorder the other.
    const struct {
        int code;
        std::shared_ptr<Sprite> icon;
        Ref<Text>* title;
        Ref<Text>* detail;
    } upgrades[] = {
        {0, item(3), &page.textJetpack, &page.textJetpackNote},
        {1, item(1), &page.textSuperSneaker, &page.textSuperSneakerNote},
        {2, item(2), &page.textMagnet, &page.textMagnetNote},
        {3, item(4), &page.textMultiplier, &page.textMultiplierNote},
        {4, item(5), &page.textHoverbike, &page.textHoverbikeNote},
        {5, item(0), &page.textHoverboardU, &page.textHoverboardUNote},
    };
    for (const auto& entry : upgrades) {
        Row row = AddRow(w, list, "Upgrade" + std::to_string(entry.code), kUpgradeRow,
                         kUpgradeRowOpen, entry.icon);
        *entry.title = row.title;
        *entry.detail = row.detail;
        UIImage* fill = nullptr;
        GameObject* bar = AddLevelBar(w, row.elements, {-30, -18}, {196, 20}, &fill);
        // Moves the bar to the press area's place among the siblings, so the press area and its
        // arrow come after it.
        bar->transform().SetSiblingIndex(row.elements->Find("ButDown")->GetSiblingIndex());
        Text* note = AddNote(w, row);
        // Puts the note on the same spot as the level bar, so the two would overlap if both were
        // shown with text.
        note->transform().SetLocalPosition({-30, -18, 0});
        note->color = Colors().red;

        Text* price = nullptr;
        Text* label = nullptr;
        Button* buy = shoplook::AddPriceButton(w, row.elements, "ButtonBuy", {148, 0}, kBuySize,
                                               icons.coin, &price, &label);
        page.textBuy.emplace_back(label);
        auto* upgrade = row.root->AddComponent<UpgradesController>();
        upgrade->codeItem = entry.code;
        // The two progressBox fields differ: the controller gets the gold fill, whose fillAmount
        // shows the level, while the button below gets the whole track with its ticks.
        upgrade->progressBox = fill;
        upgrade->textCost = price;
        upgrade->textNote = note;
        auto* buyLevel = buy->gameObject()->AddComponent<ButtonUpgradesItem>();
        buyLevel->codeItem = entry.code;
        buyLevel->progressBox = bar;
        buyLevel->textCost = price;
        buyLevel->textNote = note;
        buyLevel->textCoin = coins;
        buyLevel->colorError = Colors().red;
        OnClick(buy, buyLevel, &ButtonUpgradesItem::ButtonClick);
    }
    FinishList(list);
}

// A panel of the card: its heading and its content.
GameObject* AddPanel(World& w, Transform* card, const std::string& name, Ref<Text>& heading) {
    // Stretched over the whole card, so both panels lie on top of each other and positions inside
    // count from the card's centre.
    RectTransform* panel = CreateUIStretch(w, name, card);
    Text* title =
        AddText(w, "Heading", T(panel), {0, 236}, {400, 40}, "", board::Style(26, Color::white()));
    title->bestFit = true;
    title->minSize = 12;
    board::Outline(title, 2);
    heading = title;
    return panel->gameObject();
}

}  // namespace

PageShopItems* BuildShopPage(MainSceneContext& ctx) {
    World& w = ctx.world;
    GameObject* camera = ctx.shopItem.camera;
    Transform* canvas = ctx.shopItem.canvas ? T(ctx.shopItem.canvas) : nullptr;
    // Checked before anything is added, so a null result leaves the scene as it was.
    if (!camera || !canvas) return nullptr;
    auto* page = camera->AddComponent<PageShopItems>();

    shoplook::AddBackdrop(w, canvas);
    shoplook::TopBar top = shoplook::AddTopBar(w, canvas, ctx.icons);
    page->textCoin = top.coins;
    page->textKey = top.keys;
    OnClick(top.home, page, &PageShopItems::ButtonGoHomeClick);
    page->textHighScore = shoplook::AddBestScore(w, canvas, {0, 312});

    // Covers y -300 to 230, ending 5 units below the tabs, which start at 262 - 27 = 235.
    UIImage* card = AddImage(w, "Card", canvas, {0, -35}, {kCardWidth, kCardHeight}, board::Panel(),
                             Colors().card);
    // Four units larger than the card in both directions, giving a rim of 2 on each side. Kept as
    // the first child, ahead of the panels added next.
    AddImage(w, "Edge", T(card), {0, 0}, {kCardWidth + 4, kCardHeight + 4}, board::Panel(),
             {0.42f, 0.5f, 0.95f, 0.35f})
        ->transform()
        .SetSiblingIndex(0);
    GameObject* buyPanel = AddPanel(w, T(card), "PanelBuyItem", page->textBuyItemB);
    GameObject* upgradePanel = AddPanel(w, T(card), "PanelUpgrades", page->textUpgradeB);
    page->panelBuyItem = buyPanel;
    page->panelUpgrades = upgradePanel;
    BuildItems(w, *page, T(buyPanel), ctx.icons, top.coins);
    BuildUpgrades(w, *page, T(upgradePanel), ctx.icons, top.coins);
    // The page starts on the single-use items; the upgrades panel is switched off after its rows
    // are built.
    upgradePanel->SetActive(false);

    RectTransform* tabs = CreateUIRect(w, "Tabs", canvas, {0, 262}, {456, 54});
    auto* tabsLook = tabs->gameObject()->AddComponent<LeaderboardTabsLook>();
    Text* buyLabel = nullptr;
    Text* upgradeLabel = nullptr;
    UIImage* buyTab = shoplook::AddTab(w, T(tabs), "TabBuyItem", {-114, 0}, {220, 52}, &buyLabel);
    UIImage* upgradeTab =
        shoplook::AddTab(w, T(tabs), "TabUpgrades", {114, 0}, {220, 52}, &upgradeLabel);
    // The A fields hold the tab labels and the B fields, set by AddPanel, the headings inside the
    // card.
    page->textBuyItemA = buyLabel;
    page->textUpgradeA = upgradeLabel;
    OnClick(buyTab->GetComponent<Button>(), page, &PageShopItems::ButtonBuyItemClick);
    OnClick(upgradeTab->GetComponent<Button>(), page, &PageShopItems::ButtonUpgradesClick);
    // Pairs each tab with its panel; swapping the panels here would match a tab with the wrong
    // content.
    tabsLook->tabs.push_back({buyTab, buyPanel});
    tabsLook->tabs.push_back({upgradeTab, upgradePanel});

    shoplook::BottomBar bottom = shoplook::AddBottomBar(w, canvas);
    page->textPlay = bottom.playLabel;
    OnClick(bottom.rank, page, &PageShopItems::ButtonRankClick);
    OnClick(bottom.play, page, &PageShopItems::ButtonPlayClick);
    return page;
}

}  // namespace qv

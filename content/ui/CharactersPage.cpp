/*
 * Builds the page where heroes and boards are previewed, chosen and bought, and returns its
 * PageConstructHero. BuildCharactersPage first settles the catalogue and its sale prices, because
 * the thumbnail strips are sized from the lists in Modules, then sets up camera, stage, thumbnail
 * templates, two tab panels and the bars. The widgets are stored in fields of the page component,
 * which receives the clicks. Thumbnails are rendered by their own cameras on a separate layer that
 * the page camera leaves out.
 */
#include "content/ui/CharactersPage.h"

#include <algorithm>
#include <string>

#include "content/art/UiArt.h"
#include "content/characters/MeshKit.h"
#include "content/scenes/MainSceneContext.h"
#include "content/ui/CharactersThumbnail.h"
#include "content/ui/CharactersVoices.h"
#include "content/ui/LeaderboardLook.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/ShopCatalogue.h"
#include "content/ui/ShopLook.h"
#include "content/ui/UiBuild.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/Widgets.h"
#include "game/effects/ChangeImageClick.h"
#include "game/hero/HeroController.h"
#include "game/hero/SkisController.h"
#include "game/state/Modules.h"
#include "game/ui/ListCharacterUse.h"
#include "game/ui/PageConstructHero.h"

namespace qv {

namespace {

using shoplook::Colors;

// Accepts game objects and components alike, so any widget can serve as a parent below.
Transform* T(GameObject* o) {
    return &o->transform();
}
Transform* T(Component* c) {
    return &c->transform();
}

// The page camera looks at the stage from in front; the preview stands left of centre.
constexpr Vector3 kCameraAt{0, 1.6f, -6.0f};
constexpr float kCameraFov = 40;
// The stage follows this point, but the backdrop in BuildStage has its own x. From the camera the
// preview is 6 units away and the backdrop 13, so -0.55 * 13 / 6 gives about -1.19, close to the
// backdrop's -1.18. Change one and the other must follow for the spotlight to stay behind the
// preview.
constexpr Vector3 kHeroAt{-0.55f, 0.80f, 0};
// The board preview uses the same x as the hero but stands 0.14 higher.
constexpr Vector3 kRiderAt{-0.55f, 0.94f, 0};
constexpr float kHeroScale = 0.8f;

constexpr Vector2 kThumbSize{104, 116};
constexpr float kThumbSpacing = 10;
// Three thumbnails with spacing and padding take 344 units and fit; four take 458, so scrolling
// starts there.
constexpr float kStripWidth = 448;
// Inside the frame's border, so the picture never covers the card's top edge.
constexpr Vector2 kViewSize{84, 76};

// The catalogue holder survives scene loads; its lists are the ones the main page built.
void ProvideCatalogue(World& w) {
    // Inactive holders are found too, so a second visit to the page reuses the surviving one
    // instead of adding another.
    ListCharacterUse* holder = w.FindObjectOfType<ListCharacterUse>(true);
    if (!holder) {
        GameObject* go = w.CreateObject("ListCharacterUse");
        w.DontDestroyOnLoad(go);
        holder = go->AddComponent<ListCharacterUse>();
    }
    // A list counts as alive when it has entries and each reference still resolves. One dead entry
    // is enough for the whole list to be replaced by the one in Modules.
    auto alive = [](const auto& list) {
        return !list.empty() &&
               std::all_of(list.begin(), list.end(), [](const auto& r) { return bool(r); });
    };
    if (!alive(holder->listHeroUse)) holder->listHeroUse = Modules::listHeroUse;
    if (!alive(holder->listSkisUse)) holder->listSkisUse = Modules::listSkisUse;
    // Sales from the shop's tables: the badge and the lowered price.
    for (const ShopSale& sale : CurrentShopCatalogue().sales) {
        // The flag picks the list, since a board and a hero may carry the same code. A sale whose
        // code matches nothing has no effect.
        if (sale.hoverboard) {
            for (const Ref<SkisController>& s : holder->listSkisUse)
                if (s && s->idSkis == sale.code) {
                    // The price replaces the cost rather than being subtracted from it, so
                    // building the page again does not lower it twice. If two sales name the same
                    // board, the later one wins.
                    s->costSkis = static_cast<float>(sale.price);
                    s->iconSale = shoplook::SaleBadge();
                }
        } else {
            for (const Ref<HeroController>& h : holder->listHeroUse)
                if (h && h->idHero == sale.code) {
                    h->costHero = static_cast<float>(sale.price);
                    h->iconSale = shoplook::SaleBadge();
                }
        }
    }
    // Comes last so that what is published already has live lists and sale prices.
    holder->Publish();
}

void SetUpCamera(GameObject* camera) {
    camera->transform().SetLocalPosition(kCameraAt);
    camera->transform().SetLocalEulerAngles({0, 0, 0});
    if (auto* c = camera->GetComponent<Camera>()) {
        c->fieldOfView = kCameraFov;
        c->bend = false;
        c->backgroundColor = {0.06f, 0.07f, 0.2f, 1};
        // Leaves out the layer that the thumbnail cameras draw, so their models do not appear in
        // the page's own view.
        c->cullingMask = ~static_cast<uint32_t>(Layers::GetMask("Thumbnail"));
    }
}

// The back wall and a glowing round stage under the preview.
void BuildStage(World& w, GameObject* container) {
    // The spotlight behind the preview's chest, the floor glow under its feet.
    shoplook::AddPicture3D(w, "Backdrop", T(container), {-1.18f, 1.6f, 7}, {9.2f, 13.8f},
                           shoplook::StageTexture(shoplook::kCharactersStage));
    // The origin lies 0.08 below the preview's feet. The top disc is centred at 0.07 and 0.02
    // thick, so its surface comes out level with the feet. The scale leaves y at 1 to keep that
    // true.
    GameObject* stage = w.CreateObject("Stage", T(container));
    stage->transform().SetLocalPosition({kHeroAt.x, kHeroAt.y - 0.08f, 0.2f});
    stage->transform().SetLocalScale({0.78f, 1, 0.78f});
    MeshKit k;
    k.Cylinder({0, 0, 0}, 0.95f, 0.12f, Rgb(40, 46, 110), {}, 40);
    // The bright disc reaches radius 0.86 and the one above it 0.8, with a top 0.005 higher. That
    // hides the middle and leaves a thin glowing rim.
    k.Cylinder({0, 0.065f, 0}, 0.86f, 0.02f, Rgb(110, 200, 255), {}, 40);
    k.Cylinder({0, 0.07f, 0}, 0.8f, 0.02f, Rgb(58, 70, 150), {}, 40);
    k.Attach(w, stage, "StageMesh");
}

// A thumbnail template: the frame (button), the sale badge as child 0, the picture its
// camera fills, and that camera. The model arrives as child 1 when the page copies it.
GameObject* BuildThumbTemplate(World& w, const std::string& name, const std::string& function,
                               const std::shared_ptr<Sprite>& front,
                               const std::shared_ptr<Sprite>& origin) {
    // Child order matters in this template: the badge must be created first to be child 0, so new
    // children belong after it.
    GameObject* root = w.CreateTemplate(name);
    root->SetLayer(Layers::UI());
    auto* rt = root->AddComponent<RectTransform>();
    rt->sizeDelta = kThumbSize;
    auto* frame = root->AddComponent<UIImage>();
    frame->sprite = origin;
    frame->type = UIImage::Type::Sliced;
    // The frame takes the press for the whole thumbnail, while the picture over it is excluded
    // from raycasts so that it does not swallow the click.
    frame->raycastTarget = true;
    auto* button = root->AddComponent<Button>();
    button->targetGraphic = frame;
    auto* look = root->AddComponent<ChangeImageClick>();
    look->spriteFrontButton = front;
    look->spriteOriginButton = origin;
    look->colorFontButton = Color::white();
    look->colorOriginButton = Color::white();

    // Below the picture, so the picture (drawn later) does not cover it.
    AddImage(w, "Sale", T(root), {38, -42}, {34, 34}, nullptr, {1, 1, 1, 0});
    // Leaves 10 units on either side of the 104 wide frame, more than the 6 unit border of the
    // chosen look.
    RectTransform* viewRect = CreateUIRect(w, "View", T(root), {0, 4}, kViewSize);
    auto* view = viewRect->gameObject()->AddComponent<RawImage>();
    view->raycastTarget = false;
    GameObject* eye = w.CreateObject("Camera", T(root));
    auto* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = {0.16f, 0.19f, 0.46f, 1};
    camera->fieldOfView = 32;
    // The clip range must contain the models, which the page is told to place at z 4.9 for heroes
    // and 3.6 for boards.
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 12;
    camera->cullingMask = static_cast<uint32_t>(Layers::GetMask("Thumbnail"));
    camera->bend = false;
    camera->depth = -10;
    auto* thumb = root->AddComponent<CharacterThumbnail>();
    // Tells hero and board thumbnails apart: the text names the page method meant for a press, so
    // it must match that method's name.
    thumb->nameFunction = function;
    thumb->view = view;
    thumb->viewCamera = camera;
    return root;
}

// A horizontal strip of thumbnails; returns its content and fills the scroll stops.
GameObject* BuildStrip(World& w, Transform* parent, Vector2 at, size_t count,
                       std::vector<float>& stops) {
    UIImage* back = AddImage(w, "Strip", parent, at, {kStripWidth + 8, kThumbSize.y + 16},
                             board::Panel(), {0, 0, 0.08f, 0.45f});
    RectTransform* view =
        CreateUIRect(w, "ScrollView", T(back), {0, 0}, {kStripWidth, kThumbSize.y + 16});
    // Cuts off the thumbnails that reach past the strip's ends.
    view->gameObject()->AddComponent<RectMask2D>();
    auto* hit = view->gameObject()->AddComponent<UIImage>();
    hit->color = {1, 1, 1, 0};
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    RectTransform* content =
        CreateUIRect(w, "Content", T(view), {0, 0}, {kStripWidth, kThumbSize.y + 16});
    // Anchor and pivot sit at the left end, so x 0 shows the first thumbnail and the content grows
    // to the right. Scrolling on therefore means negative x, as in the stops below.
    content->anchorMin = {0, 0.5f};
    content->anchorMax = {0, 0.5f};
    content->pivot = {0, 0.5f};
    content->anchoredPosition = {0, 0};
    auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = kThumbSpacing;
    // The side padding of 6 is repeated as 12 and 6 in the calculation of the stops; change them
    // together.
    row->padding = {6, 6, 4, 4};
    row->childAlignment = TextAnchor::MiddleLeft;
    auto* fit = content->gameObject()->AddComponent<ContentSizeFitter>();
    fit->fitWidth = true;
    fit->fitHeight = false;
    scroll->content = content;

    // Each thumbnail centred in the strip where the ends allow.
    const float step = kThumbSize.x + kThumbSpacing;
    // With five thumbnails the total is 12 + 5 * 114 - 10 = 572, so the content may move to 448 -
    // 572 = -124. When everything fits, lowest is 0 and each stop becomes 0.
    const float total = 12 + step * static_cast<float>(count) - kThumbSpacing;
    const float lowest = std::min(0.0f, kStripWidth - total);
    stops.clear();
    for (size_t i = 0; i < count; ++i) {
        // For five thumbnails, the third has its centre at 286 and stops at 224 - 286 = -62. The
        // first would need +166 and is held at 0; the fourth would need -176 and is held at -124.
        const float centre = 6 + step * static_cast<float>(i) + kThumbSize.x * 0.5f;
        stops.push_back(std::clamp(kStripWidth * 0.5f - centre, lowest, 0.0f));
    }
    return content->gameObject();
}

// Points at the page fields one tab must fill, so a single BuildTab serves both tabs. The values
// are given by position, and title, note and value share a type, so swapping two of them would
// compile and put texts in the wrong place.
struct TabParts {
    GameObject* panel = nullptr;
    Ref<Text>* title;
    Ref<Text>* note;
    Ref<Text>* value;
    Ref<UIImage>* sale;
    Ref<GameObject>* content;
    std::vector<float>* stops;
    size_t count;
    void (PageConstructHero::*buy)();
};

// Writes its results through the pointers in t, so the page must outlive the call; t itself is not
// needed afterwards.
void BuildTab(World& w, PageConstructHero* page, TabParts& t, const art::GameIcons& icons) {
    Transform* p = T(t.panel);
    // The info card beside the preview.
    UIImage* card = AddImage(w, "InfoCard", p, {128, 120}, {200, 200}, board::Panel(),
                             {0.08f, 0.1f, 0.3f, 0.78f});
    Text* title =
        AddText(w, "Title", T(card), {0, 74}, {184, 34}, "", board::Style(19, Colors().gold));
    // A long name shrinks to fit the card, down to size 10.
    title->bestFit = true;
    title->minSize = 10;
    board::Outline(title, 1.5f);
    *t.title = title;
    AddImage(w, "Line", T(card), {0, 54}, {170, 2}, nullptr, {1, 1, 1, 0.25f});
    Text* note = AddText(w, "TextNote", T(card), {0, -20}, {180, 140}, "",
                         board::Style(17, Colors().cream, false));
    note->bestFit = true;
    note->minSize = 9;
    *t.note = note;

    // The price button under the preview, the sale badge at its corner.
    UIImage* lip =
        AddImage(w, "ButtonPrice", p, {128, -22}, {210, 68}, board::Pill(), {0.1f, 0.3f, 0.1f, 1});
    // The lower pill carries the Button, so it has to accept raycasts for the price to be
    // pressable.
    lip->raycastTarget = true;
    auto* button = lip->gameObject()->AddComponent<Button>();
    button->targetGraphic = lip;
    // Five units shorter than the lip and raised by 3, so about 5.5 units of the darker pill show
    // beneath it as an edge.
    UIImage* face = AddImage(w, "Face", T(lip), {0, 3}, {210, 63}, board::Pill(), Colors().green);
    UIImage* coin = AddImage(w, "Coin", T(face), {-74, 0}, {42, 42}, icons.coin);
    Text* value = AddText(w, "TextValue", T(face), {14, 1}, {150, 52}, "", board::Style(28));
    value->bestFit = true;
    value->minSize = 12;
    board::Outline(value, 2);
    *t.value = value;
    auto* look = lip->gameObject()->AddComponent<PriceButtonLook>();
    look->label = value;
    look->face = face;
    look->coin = coin;
    OnClick(button, page, t.buy);
    // Starts without a sprite and fully transparent, so nothing shows until a badge and a visible
    // colour are set. It is a child of the panel, not of the button.
    UIImage* sale = AddImage(w, "IconSale", p, {214, 4}, {54, 54}, nullptr, {1, 1, 1, 0});
    *t.sale = sale;

    *t.content = BuildStrip(w, p, {0, -244}, t.count, *t.stops);
}

}  // namespace

// Expects the camera, container and canvas in ctx.heroConstruct. If one is missing it returns null
// before creating anything, so callers must check the result.
PageConstructHero* BuildCharactersPage(MainSceneContext& ctx) {
    World& w = ctx.world;
    GameObject* camera = ctx.heroConstruct.camera;
    GameObject* container = ctx.heroConstruct.container;
    Transform* canvas = ctx.heroConstruct.canvas ? T(ctx.heroConstruct.canvas) : nullptr;
    if (!camera || !container || !canvas) return nullptr;
    // Must precede the uses of Modules::listHeroUse and listSkisUse below, which size the voices
    // and the strips.
    ProvideCatalogue(w);
    SetUpCamera(camera);
    BuildStage(w, container);

    auto* page = camera->AddComponent<PageConstructHero>();
    page->pointShowHero = kHeroAt;
    page->scaleShowHero = {kHeroScale, kHeroScale, kHeroScale};
    page->pointShowSkis = kRiderAt;
    page->scaleShowSkis = {kHeroScale, kHeroScale, kHeroScale};
    // At a distance of 4.9 a vertical view of 32 degrees reaches about 1.4 up and down. Feet at
    // -1.1 thus stay some 0.3 above the lower edge; moving the model nearer would crop it.
    page->pointShowThumHero = {0, -1.1f, 4.9f};  // head and feet clear of the edges
    page->scaleShowThumHero = {1, 1, 1};
    page->pointShowThumSkis = {0, 0, 3.6f};
    page->scaleShowThumSkis = {1, 1, 1};
    page->colorError = Colors().red;
    page->audioHero = BuildCharacterVoices(Modules::listHeroUse.size());

    shoplook::TopBar top = shoplook::AddTopBar(w, canvas, ctx.icons);
    page->textCoin = top.coins;
    page->textKey = top.keys;
    OnClick(top.home, page, &PageConstructHero::ButtonGoHomeClick);
    page->textHighScore = shoplook::AddBestScore(w, canvas, {0, 312});

    // One style is painted twice. The changes between the two calls give the chosen frame another
    // fill and a thicker gold border, while the radius stays common so the outlines match.
    art::PanelStyle frame;
    frame.radius = 16;
    frame.fill = {34, 42, 104, 255};
    frame.border = 4;
    frame.borderColor = {90, 110, 220, 255};
    const auto origin = art::RoundedPanelSprite(frame, "ThumbFrame");
    frame.fill = {70, 60, 130, 255};
    frame.borderColor = {255, 200, 40, 255};
    frame.border = 6;
    const auto front = art::RoundedPanelSprite(frame, "ThumbFrameChosen");
    // The chosen frame goes before the normal one; both have the same type, so a swap would
    // compile and reverse the highlight.
    page->itemTempHero = BuildThumbTemplate(w, "ItemHero", "ButtonHeroClick", front, origin);
    page->itemTempSkis = BuildThumbTemplate(w, "ItemSkis", "ButtonSkisClick", front, origin);

    TabParts heroes{CreateUIStretch(w, "PanelBuyHero", canvas)->gameObject(),
                    &page->textCharactersB,
                    &page->textNoteHero,
                    &page->textValueHero,
                    &page->iconHeroSale,
                    &page->contentHero,
                    &page->valueScrollHero,
                    Modules::listHeroUse.size(),
                    &PageConstructHero::ButtonCoinHeroClick};
    TabParts boards{CreateUIStretch(w, "PanelBuySkis", canvas)->gameObject(),
                    &page->textHoverboardB,
                    &page->textNoteSkis,
                    &page->textValueSkis,
                    &page->iconSkisSale,
                    &page->contentSkis,
                    &page->valueScrollSkis,
                    Modules::listSkisUse.size(),
                    &PageConstructHero::ButtonCoinSkisClick};
    for (TabParts* t : {&heroes, &boards}) BuildTab(w, page, *t, ctx.icons);
    page->panelBuyHero = heroes.panel;
    page->panelBuySkis = boards.panel;
    // Hidden after it has been built, so the page opens on the heroes.
    boards.panel->SetActive(false);

    RectTransform* tabs = CreateUIRect(w, "Tabs", canvas, {0, 262}, {456, 54});
    auto* tabsLook = tabs->gameObject()->AddComponent<LeaderboardTabsLook>();
    Text* heroLabel = nullptr;
    Text* boardLabel = nullptr;
    UIImage* heroTab =
        shoplook::AddTab(w, T(tabs), "TabCharacters", {-114, 0}, {220, 52}, &heroLabel);
    UIImage* boardTab =
        shoplook::AddTab(w, T(tabs), "TabHoverboard", {114, 0}, {220, 52}, &boardLabel);
    page->textCharactersA = heroLabel;
    page->textHoverboardA = boardLabel;
    // The listeners hold a Ref instead of the raw pointer, so a click that arrives after the page
    // is gone does nothing.
    Ref<PageConstructHero> ref(page);
    heroTab->GetComponent<Button>()->onClick.AddListener([ref] {
        if (PageConstructHero* p = ref.get()) p->ButtonBuyHeroClick(true);
    });
    boardTab->GetComponent<Button>()->onClick.AddListener([ref] {
        if (PageConstructHero* p = ref.get()) p->ButtonBuySkisClick(true);
    });
    // Pairs each tab with its panel; a further tab would need an entry here as well as its own
    // click listener.
    tabsLook->tabs.push_back({heroTab, heroes.panel});
    tabsLook->tabs.push_back({boardTab, boards.panel});

    shoplook::BottomBar bottom = shoplook::AddBottomBar(w, canvas);
    page->textPlay = bottom.playLabel;
    OnClick(bottom.rank, page, &PageConstructHero::ButtonRankClick);
    OnClick(bottom.play, page, &PageConstructHero::ButtonPlayClick);
    return page;
}

}  // namespace qv

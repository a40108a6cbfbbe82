/*
 * Builds the main scene's advertising widgets and connects them to the components that drive them.
 * BuildPoster and BuildVideo each make one full-screen panel and store the parts that change in a
 * single shared HouseAdsOverlay, whose Press methods receive the clicks. BuildFreeReward does the
 * same for a cooldown component on the root of each reward dialog. The overlay can be built
 * without the main page, but the dialogs need its PageMainGame and "CanvasDialogs" to exist
 * already, so BuildAdsContent has to run after that page is built.
 */
#include "content/ui/AdsContent.h"

#include <string>
#include <tuple>

#include "content/scenes/MainSceneContext.h"
#include "content/ui/AdsArt.h"
#include "content/ui/AdsOverlay.h"
#include "content/ui/Icons.h"
#include "content/ui/LeaderboardLook.h"
#include "content/ui/MainPageArt.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/ShopCatalogue.h"
#include "content/ui/ShopLook.h"
#include "content/ui/UiBuild.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/Widgets.h"
#include "game/services/ADSController.h"
#include "game/state/Modules.h"
#include "game/ui/CooldownKey.h"
#include "game/ui/CooldownSkis.h"

namespace qv {

namespace {

// The two overloads let game objects and components be passed alike wherever a parent Transform is
// wanted.
Transform* T(GameObject* o) {
    return &o->transform();
}
Transform* T(Component* c) {
    return &c->transform();
}

// The small "Ad" tag every advertisement carries.
void AddAdTag(World& w, Transform* parent, Vector2 at) {
    UIImage* tag = AddImage(w, "AdTag", parent, at, {44, 26}, board::Pill(), {1, 0.8f, 0.2f, 1});
    AddText(w, "Text", T(tag), {0, 1}, {40, 24}, "Ad", board::Style(16, {0.2f, 0.12f, 0, 1}));
}

// Box and outline both scale with the font size: size 64 gives a box 89.6 high and an outline of
// about 3.6, size 48 gives 67.2 and about 2.7.
Text* AddTitle(World& w, Transform* parent, Vector2 at, int size) {
    Text* title = AddText(w, "Title", parent, at, {440, size * 1.4f}, "VELMORA",
                          board::Style(size, {1, 0.84f, 0.3f, 1}));
    board::Outline(title, size / 18.0f);
    return title;
}

// Used by both the poster and the reward banner, so either button ends in the same PressCall on
// the overlay.
Button* AddCallToAction(World& w, Transform* parent, Vector2 at, HouseAdsOverlay* overlay) {
    Button* play = board::AddButton(w, "ButtonPlayFree", parent, at, {280, 72},
                                    shoplook::Colors().green, "PLAY FREE", 32);
    play->gameObject()->AddComponent<PulseGraphic>()->minAlpha = 1;
    OnClick(play, overlay, &HouseAdsOverlay::PressCall);
    return play;
}

// Children are drawn in the order they are created, so the blocker and the picture must come first
// and the texts and buttons after them.
void BuildPoster(World& w, Transform* root, HouseAdsOverlay* overlay) {
    RectTransform* panel = CreateUIStretch(w, "Interstitial", root);
    mainui::AddFullButton(w, "Blocker", T(panel), {0, 0, 0, 1});
    // Fetching a picture can wait here until its painting is done, so this build takes longer when
    // the pictures were not started ahead.
    AddFullImage(w, "Poster", T(panel), adsart::Poster());
    AddImage(w, "Emblem", T(panel), {0, 262}, {110, 110}, adsart::Emblem());
    AddTitle(w, T(panel), {0, 170}, 64);
    Text* tag = AddText(w, "Tagline", T(panel), {0, 118}, {420, 60},
                        "A kingdom of dragons, castles and secrets awaits.",
                        board::Style(20, {1, 0.95f, 0.88f, 1}, false));
    board::Outline(tag, 1.5f);
    Text* from = AddText(w, "From", T(panel), {0, -246}, {420, 30},
                         "From the makers of " + std::string("Quorvane"),
                         board::Style(16, {1, 1, 1, 0.85f}, false));
    board::Outline(from, 1.2f);
    AddCallToAction(w, T(panel), {0, -310}, overlay);
    AddAdTag(w, T(panel), {-200, 374});
    // The close button appears once the ring has gone round.
    UIImage* ring = AddImage(w, "CloseCountdown", T(panel), {196, 366}, {50, 50},
                             icons::TimerRing(), {1, 1, 1, 0.85f});
    ring->type = UIImage::Type::Filled;
    ring->fillMethod = UIImage::FillMethod::Radial360;
    ring->fillOrigin = 2;
    overlay->closeCountdown = ring;
    // Shares its centre with the countdown ring and is 52 wide against the ring's 50. Since it is
    // created later, it covers the ring when both are active.
    Button* close = mainui::AddRoundButton(w, "ButtonClose", T(panel), {196, 366}, 52,
                                           {0.15f, 0.12f, 0.25f, 1}, icons::Close());
    OnClick(close, overlay, &HouseAdsOverlay::PressClose);
    overlay->closePoster = close->gameObject();
    overlay->interstitialPanel = panel->gameObject();
}

// Fills the video half of the same overlay that BuildPoster fills. The order of creation is again
// the order of depth: sky, far layer, near layer, dragon, then the controls.
void BuildVideo(World& w, Transform* root, HouseAdsOverlay* overlay) {
    RectTransform* panel = CreateUIStretch(w, "RewardedVideo", root);
    mainui::AddFullButton(w, "Blocker", T(panel), {0, 0, 0, 1});
    AddFullImage(w, "Sky", T(panel), adsart::VideoSky());
    // Each tuple ends with the address of the overlay field that receives its layer. Both tuples
    // must deduce to the same type for the braced list to compile, so the numbers need to stay
    // floats in both rows.
    for (const auto& [name, texture, y, h, ref] :
         {std::tuple{"Far", adsart::FarMountains(), -60.0f, 420.0f, &overlay->farLayer},
          std::tuple{"Near", adsart::NearHills(), -250.0f, 320.0f, &overlay->nearLayer}}) {
        RectTransform* rect = CreateUIRect(w, name, T(panel), {0, y}, {480, h});
        auto* layer = rect->gameObject()->AddComponent<RawImage>();
        layer->texture = texture;
        layer->raycastTarget = false;
        *ref = layer;
    }
    UIImage* dragon = AddImage(w, "Dragon", T(panel), {0, 40}, {192, 128}, adsart::Dragon());
    overlay->flyer = dragon->GetComponent<RectTransform>();
    AddTitle(w, T(panel), {0, 270}, 48);

    // Progress along the bottom, the seconds left beside the skip button.
    UIImage* track =
        AddImage(w, "ProgressTrack", T(panel), {0, -388}, {480, 12}, nullptr, {0, 0, 0, 0.5f});
    // Child of the track with the same size, so at fillAmount 0 just the dark track shows and the
    // fill grows over it.
    UIImage* fill =
        AddImage(w, "ProgressFill", T(track), {0, 0}, {480, 12}, nullptr, {1, 0.8f, 0.2f, 1});
    fill->type = UIImage::Type::Filled;
    fill->fillMethod = UIImage::FillMethod::Horizontal;
    fill->fillAmount = 0;
    overlay->progressFill = fill;
    AddAdTag(w, T(panel), {-200, 374});
    UIImage* seconds =
        AddImage(w, "Seconds", T(panel), {96, 366}, {48, 48}, board::Disc(), {0, 0, 0, 0.5f});
    Text* left = AddText(w, "Text", T(seconds), {0, 0}, {44, 44}, "5", board::Style(22));
    overlay->countdown = left;
    // Spans x 128 to 228, which leaves 8 units to the seconds disc ending at 120.
    Button* skip = board::AddButton(w, "ButtonSkip", T(panel), {178, 366}, {100, 46},
                                    {0.1f, 0.1f, 0.15f, 0.8f}, "Skip \u25B8", 20);
    OnClick(skip, overlay, &HouseAdsOverlay::PressSkip);
    overlay->skipVideo = skip->gameObject();

    // Watched to the end: the reward is on its way.
    RectTransform* banner = CreateUIRect(w, "RewardBanner", T(panel), {0, -150}, {400, 260});
    UIImage* card = AddImage(w, "Card", T(banner), {0, 0}, {380, 150}, board::Panel(),
                             {0.1f, 0.08f, 0.3f, 0.9f});
    AddImage(w, "Star", T(card), {-140, 10}, {70, 70}, board::StarIcon(), {1, 0.8f, 0.2f, 1});
    Text* earned =
        AddText(w, "Text", T(card), {36, 22}, {280, 50}, "Reward earned!", board::Style(30));
    board::Outline(earned, 2);
    AddText(w, "Note", T(card), {36, -22}, {280, 40}, "Thanks for watching",
            board::Style(18, {1, 1, 1, 0.8f}, false));
    AddCallToAction(w, T(banner), {0, -112}, overlay);
    // Card, star, texts and the second call to action hang under this one object, so switching it
    // shows or hides them together.
    overlay->rewardBanner = banner->gameObject();
    // Spans x 170 to 222 and so lies within the skip button's place. It is created later and would
    // cover part of that button if both were active.
    Button* close = mainui::AddRoundButton(w, "ButtonClose", T(panel), {196, 366}, 52,
                                           {0.15f, 0.12f, 0.25f, 1}, icons::Close());
    OnClick(close, overlay, &HouseAdsOverlay::PressClose);
    overlay->closeVideo = close->gameObject();
    overlay->videoPanel = panel->gameObject();
}

// Cooldown must derive from CooldownKeySkis, because the click handlers below are methods of that
// base. The component sits on the dialog's root, which is also its messageBox and the object
// returned to the caller.
template <class Cooldown>
GameObject* BuildFreeReward(MainSceneContext& ctx, Transform* parent, const std::string& name,
                            std::shared_ptr<Sprite> icon, Color ribbon, int seconds,
                            Text* menuTotal) {
    World& w = ctx.world;
    const mainui::Palette& c = mainui::Colors();
    const float height = 470;
    mainui::Dialog d = mainui::AddDialog(w, name, parent, {400, height}, c.card);
    auto* cooldown = d.root->AddComponent<Cooldown>();
    cooldown->secondsCooldown = seconds;
    cooldown->messageBox = d.root;
    cooldown->textNumMenu = menuTotal;
    cooldown->textTitle = mainui::AddCardTitle(w, d.card, height, "", ribbon);
    // The cast makes the object's type match the class that declares the handler. The same handler
    // serves the area outside the card, so a press there closes the dialog too.
    OnClick(mainui::AddRoundButton(w, "ButtonClose", d.card, {176, height * 0.5f - 6}, 54, c.red,
                                   icons::Close()),
            static_cast<CooldownKeySkis*>(cooldown), &CooldownKeySkis::ButtonCloseClick);
    OnClick(d.outside, static_cast<CooldownKeySkis*>(cooldown), &CooldownKeySkis::ButtonCloseClick);

    AddImage(w, "Glow", d.card, {0, 80}, {260, 260}, board::Glow(), {1, 0.85f, 0.4f, 0.45f});
    AddImage(w, "ProgressTrack", d.card, {0, 80}, {200, 200}, icons::TimerRing(), {1, 1, 1, 0.15f});
    // Lies exactly over the faint track ring drawn just before it. It starts at fillAmount 0, so
    // at first just the track is visible.
    UIImage* ring =
        AddImage(w, "RunProgress", d.card, {0, 80}, {200, 200}, icons::TimerRing(), c.gold);
    ring->type = UIImage::Type::Filled;
    ring->fillMethod = UIImage::FillMethod::Radial360;
    ring->fillOrigin = 2;
    ring->fillAmount = 0;
    cooldown->runProgress = ring;
    AddImage(w, "Icon", d.card, {0, 80}, {120, 120}, std::move(icon))->preserveAspect = true;
    Text* info =
        AddText(w, "TextInfo", d.card, {0, -60}, {340, 70}, "", board::Style(20, c.cream, false));
    info->bestFit = true;
    info->minSize = 11;
    cooldown->textInfo = info;

    Button* watch =
        board::AddButton(w, "ButtonViewAds", d.card, {0, -150}, {280, 74}, c.green, "", 28);
    // The label is looked up inside the button just made, so AddButton has to create a Text even
    // for the empty caption given here. Passing true also finds it on an inactive object.
    Text* status = watch->gameObject()->GetComponentInChildren<Text>(true);
    // Right of the video icon (x -128 to -84), whatever the language's length.
    status->transform().SetLocalPosition({26, 2, 0});
    // Centred at 26 and 204 wide, the label runs from -76 to 128. That is 8 units clear of the
    // icon and 12 inside the button's right edge at 140; longer text shrinks, down to size 12.
    if (auto* box = status->gameObject()->GetComponent<RectTransform>()) box->sizeDelta = {204, 60};
    status->bestFit = true;
    status->minSize = 12;
    AddImage(w, "Video", T(watch), {-106, 0}, {44, 44}, icons::Video());
    cooldown->textStatus = status;
    OnClick(watch, static_cast<CooldownKeySkis*>(cooldown), &CooldownKeySkis::ButtonViewAdsClick);
    return d.root;
}

}  // namespace

// Creates the overlay first and the dialogs last, so a scene without the main page still gets its
// advertisements.
void BuildAdsContent(MainSceneContext& ctx) {
    World& w = ctx.world;
    // The two parts are joined once, here, so both must be set before this call; changing either
    // later does not alter the joined address.
    houseads::HouseAds::settings().clickUrl = Modules::linkChange + Modules::linkStoreGame;
    // The search includes inactive objects, so a controller that is switched off still counts and
    // no second one is made.
    if (!w.FindObjectOfType<ADSController>(true))
        w.CreateObject("ADSController")->AddComponent<ADSController>();

    GameObject* canvas = CreateCanvas(w, "CanvasAds", 300);
    auto* overlay = canvas->AddComponent<HouseAdsOverlay>();
    BuildPoster(w, T(canvas), overlay);
    BuildVideo(w, T(canvas), overlay);
    // The panels are hidden as a whole once built. Their close buttons, the skip button and the
    // reward banner stay active inside them, so their first state has to be set when a panel is
    // shown.
    overlay->interstitialPanel->SetActive(false);
    overlay->videoPanel->SetActive(false);

    // The free rewards are dialogs of the main page.
    GameObject* home = ctx.mainGame.camera;
    auto* page = home ? home->GetComponent<PageMainGame>() : nullptr;
    Transform* dialogs = ctx.mainGame.container
                             ? ctx.mainGame.container->transform().Find("CanvasDialogs")
                             : nullptr;
    // Leaves quietly when the page component or its dialog canvas is absent; the overlay above is
    // kept.
    if (!page || !dialogs) return;
    const ShopCatalogue& catalogue = CurrentShopCatalogue();
    // A dialog the page already holds is kept, so neither box is built over an existing one.
    if (!page->getKeysBox)
        page->getKeysBox = BuildFreeReward<CooldownKey>(
            ctx, dialogs, "GetKeysBox", ctx.icons.key, mainui::Colors().orange,
            catalogue.keysCooldownSeconds, page->textTotalKeys.get());
    // The first item icon stands for the boards; with an empty icon list the dialog is built with
    // a null sprite.
    if (!page->getSkisBox)
        page->getSkisBox = BuildFreeReward<CooldownSkis>(
            ctx, dialogs, "GetSkisBox", ctx.icons.items.empty() ? nullptr : ctx.icons.items[0],
            mainui::Colors().green, catalogue.hoverboardsCooldownSeconds,
            page->textTotalSkis.get());
}

}  // namespace qv

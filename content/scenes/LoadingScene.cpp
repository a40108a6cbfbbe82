/*
 * Builds the title screen and wires it to what drives it. BuildLoadingScene settles the language
 * first, since the fonts, the label and the hint are chosen by that index, then has BuildScreen
 * lay out the canvas and hand back the parts that change later. The bar and the effect panel go to
 * LoadController together with the two pools, while the label carries its own TextLoading. Neither
 * is started directly: a CallWhenShown object sends both their CallStart, so the screen is up
 * before loading begins.
 */
#include "content/scenes/LoadingScene.h"

#include "content/art/Backdrops.h"
#include "content/art/UiArt.h"
#include "content/scenes/CallWhenShown.h"
#include "content/scenes/GameContent.h"
#include "content/ui/AdsArt.h"
#include "content/ui/ShopLook.h"
#include "content/ui/TextOutline.h"
#include "content/ui/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/localization/AllLanguages.h"
#include "game/online/GetCountryPlayer.h"
#include "game/state/LoadController.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/state/SavedValues.h"
#include "game/state/SplashManager.h"
#include "game/state/TextLoading.h"

namespace qv {

namespace {

// Gives -1 both for a code missing from the list and for one whose listSupport entry is false, so
// the result must be checked before it indexes a text table.
int IndexOfCode(const std::string& code) {
    const auto& codes = AllLanguages::listLangShort;
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code && AllLanguages::listSupport[i]) return static_cast<int>(i);
    return -1;
}

// The language the saved data will choose, read without writing anything, so the
// title screen already speaks it: the device's language until one was adopted, then
// the saved choice.
int SavedLanguage() {
    SaveLoadData::khoaBiMat = Device::UniqueIdentifier().substr(0, 5);
    // With the flag at 1 and a device language that is not supported, the lookup gives -1 and
    // control falls through to the saved choice, and if that is unknown too, to index 0.
    if (Modules::IntParseFast(LoadSavedText(SavedValueOf("SaveCheckLanguage"))) == 1) {
        const int device = IndexOfCode(GetCountryPlayer::ToCountryCode(Device::SystemLanguage()));
        if (device >= 0) return device;
    }
    const int saved = IndexOfCode(LoadSavedText(SavedValueOf("SaveSetLanguage")));
    return saved >= 0 ? saved : 0;
}

// A tip for the wait, drawn from texts every language has.
const std::string& Hint(int language) {
    const TextTable* tips[] = {&AllLanguages::playUseHoverboard,
                               &AllLanguages::shopDetailHoverboard, &AllLanguages::playBeginMove};
    return (*tips[Random::ForLooks(0, 3)])[language];
}

AnimatorControllerRef TitlePulse() {
    static const AnimatorControllerRef pulse = [] {
        AnimationClip clip("TitlePulse", WrapMode::Loop);
        // The first and last keys are both scale 1, so the 2.4 second loop restarts without a
        // jump; at 1.2 seconds the 470 unit wide title reaches about 491.
        clip.Track("").Scale({{0, {1, 1, 1}}, {1.2f, {1.045f, 1.045f, 1}}, {2.4f, {1, 1, 1}}},
                             Interp::Smooth);
        AnimatorController c;
        c.State("Pulse").Clip(clip.Share());
        return c.Share();
    }();
    return pulse;
}

struct LoadingScreen {
    UIImage* bar = nullptr;
    TextLoading* label = nullptr;
    GameObject* effectPanel = nullptr;
};

LoadingScreen BuildScreen(World& w, int language, const LanguageFonts& fonts,
                          const std::shared_ptr<Font>& titleFont) {
    LoadingScreen s;
    GameObject* canvas = CreateCanvas(w, "CanvasLoading");
    canvas->AddComponent<SplashManager>();
    Transform* root = &canvas->transform();

    AddFullImage(w, "Background", root,
                 art::SpriteFromImage(art::LoadingBackdrop(), "LoadingBackdrop"));

    // The title: gold letters with a dark rim, tilted a little and gently breathing.
    TextStyle title{76, {1.0f, 0.84f, 0.26f, 1}, titleFont, true};
    Text* name = AddText(w, "Title", root, {0, 225}, {470, 120}, AllLanguages::gameName, title);
    name->wrap = false;
    name->transform().SetLocalEulerAngles({0, 0, 4});
    auto* rim = name->gameObject()->AddComponent<TextOutline>();
    rim->outlineColor = {0.2f, 0.05f, 0.28f, 1};
    rim->thickness = 4.5f;
    rim->shadowColor = {0.08f, 0.0f, 0.15f, 0.55f};
    rim->shadowOffset = {0, -9};
    // The clip animates scale alone, which leaves the 4 degree tilt set above untouched.
    name->gameObject()->AddComponent<Animator>()->controller = TitlePulse();

    art::PanelStyle frame;
    frame.radius = 20;
    frame.fill = {26, 12, 48, 200};
    frame.border = 3;
    frame.borderColor = {255, 236, 214, 230};
    UIImage* back = AddImage(w, "BarFrame", root, {0, -190}, {384, 40},
                             art::RoundedPanelSprite(frame, "BarFrame"));
    art::PanelStyle fill;
    fill.radius = 13;
    // The fill is painted in neutral grey and white; the orange and yellow of the progress are
    // handed to LoadController separately as colorStart and colorEnd.
    fill.fill = {214, 214, 214, 255};
    fill.fillTop = {255, 255, 255, 255};
    fill.gloss = 1;
    // Centred in the 384 x 40 frame, the 370 x 26 fill leaves 7 units on each side. Both radii, 20
    // and 13, are half their height, which makes the ends round, so a new height needs a new
    // radius.
    s.bar = AddImage(w, "BarFill", &back->transform(), {0, 0}, {370, 26},
                     art::RoundedBarSprite(370, 26, fill, "BarFill"));
    s.bar->type = UIImage::Type::Filled;
    s.bar->fillMethod = UIImage::FillMethod::Horizontal;
    s.bar->fillAmount = 0;

    TextStyle labelStyle{26, {1, 0.95f, 0.9f, 1}, fonts.title, true};
    Text* loading = AddText(w, "TextLoading", root, {0, -148}, {384, 36},
                            AllLanguages::topLoading[language], labelStyle);
    loading->gameObject()->AddComponent<TextOutline>()->outlineColor = {0.1f, 0.02f, 0.2f, 0.8f};
    s.label = loading->gameObject()->AddComponent<TextLoading>();
    s.label->textLoading = loading;

    TextStyle hintStyle{21, {1, 1, 1, 0.88f}, fonts.body, false};
    Text* hint = AddText(w, "Hint", root, {0, -295}, {420, 100}, Hint(language), hintStyle);
    hint->gameObject()->AddComponent<TextOutline>()->thickness = 1.5f;

    s.effectPanel = CreateEffectPanel(w, "EffectPanel", root, false, {0.03f, 0.01f, 0.08f, 1});
    return s;
}

}  // namespace

void BuildLoadingScene(World& w) {
    // The house-ad pictures take long to paint: have them ready when the main scene loads.
    adsart::PaintAhead();
    shoplook::PaintStagesAhead();
    GameContent& content = CurrentGameContent();
    // The loader reads the saved data again in the main scene; this only sets the
    // language in which the wait is shown.
    const int language = SavedLanguage();
    Modules::indexLanguage = language;
    LanguageFonts fonts;
    std::shared_ptr<Font> titleFont;  // the name is Latin in every language
    // Without a font library both stay empty and the texts use the engine's default faces.
    if (content.fonts) {
        fonts = content.fonts->ForLanguage(AllLanguages::listLangShort[language]);
        titleFont = content.fonts->sansBold();
    }

    LoadingScreen screen = BuildScreen(w, language, fonts, titleFont);

    GameObject* driver = w.CreateObject("LoadController");
    auto* load = driver->AddComponent<LoadController>();
    load->poolTerrains = content.poolTerrains.get();
    // On a launch into this scene this pool has no items yet: StartGame makes it empty and
    // LaunchWork fills it during later frames.
    load->poolOthers = content.poolOthers.get();
    load->imgProgress = screen.bar;
    load->colorStart = {1.0f, 0.42f, 0.22f, 1};
    load->colorEnd = {1.0f, 0.86f, 0.22f, 1};
    load->effectPanel = screen.effectPanel;

    // If its Start runs in frame 10, the calls go out in frame 11, in list order: the loader
    // first, then the label. It disables itself before sending, so they go out once.
    auto* start = w.CreateObject("SceneStart")->AddComponent<CallWhenShown>();
    start->calls.push_back({driver, "CallStart"});
    start->calls.push_back({screen.label->gameObject(), "CallStart"});
}

}  // namespace qv

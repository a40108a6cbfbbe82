/*
 * Builds the main scene as a list of steps that share one MainSceneContext. The first step creates
 * the loader, the resource holder, the environment, the main page with its camera and track, five
 * hidden side pages and the overlay, and records them in the context. The following steps pass
 * that context to the page builders, which fill the containers. The last step adds the platform
 * services and frees the context. The steps must run in order, since each page step dereferences
 * what the first one made.
 */
#include "content/scenes/MainGameScene.h"

#include <string>

#include "content/art/Flags.h"
#include "content/art/MissionTokens.h"
#include "content/characters/HeroTuning.h"
#include "content/pickups/FlightEffects.h"
#include "content/scenes/MainScenePages.h"
#include "content/services/PlatformServices.h"
#include "content/social/SocialContent.h"
#include "content/track/TrackContent.h"
#include "content/ui/UiBuild.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIFactory.h"
#include "game/effects/DebugController.h"
#include "game/effects/RotateSkyBox.h"
#include "game/localization/AllLanguages.h"
#include "game/state/CheckActiveMain.h"
#include "game/state/ListResourcesGame.h"
#include "game/state/LoadDataGame.h"
#include "game/state/Modules.h"
#include "game/track/TerrainController.h"

namespace qv {

namespace {

constexpr int kSoundPoolSize = 8;

// Needs ctx.resources, ctx.listResources and ctx.icons to be set already; BeginMainGameScene does
// that just before the call.
void FillResources(MainSceneContext& ctx) {
    ListResourcesGame& res = *ctx.resources;
    res.listIconLang = art::BuildLanguageFlags();
    // One entry per language goes into each list, even when the fonts are empty, so that a
    // position in the lists stays equal to the language index.
    for (int i = 0; i < kLanguageCount; ++i) {
        const LanguageFonts fonts = ctx.Fonts(i);
        res.listFontLangA.push_back(fonts.title);
        res.listFontLangB.push_back(fonts.body);
    }
    res.listIconItem = ctx.icons.items;
    res.listIconBonus = ctx.icons.bonus;
    res.iconHeadStart = ctx.icons.headStart;
    res.iconScoreBooster = ctx.icons.scoreBooster;
    res.iconAvatarNull = ctx.icons.avatarNull;

    // The token objects are created under the resource holder; the lists that refer to them are
    // then moved into it.
    art::MissionTokens tokens = art::BuildMissionTokens(ctx.world, &ctx.listResources->transform());
    res.listMissions = std::move(tokens.missions);
    res.listChallenge = std::move(tokens.letters);

    GameObject* pool = ctx.world.CreateObject("SoundPool", &ctx.listResources->transform());
    // Each source gets an object of its own, so up to eight effects can sound at once without
    // sharing a source.
    for (int i = 0; i < kSoundPoolSize; ++i) {
        GameObject* fx = ctx.world.CreateObject("AudioFx" + std::to_string(i), &pool->transform());
        res.audioSource.emplace_back(fx->AddComponent<AudioSource>());
    }
    for (const auto& [name, clip] : ctx.content.sounds) res.SetClip(name, clip);
}

void BuildEnvironment(World& w) {
    Physics::setGravity(kHeroGravity);  // the heroes' jumps are tuned for it
    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    Fog& fog = RenderSettings::fog();
    fog.enabled = true;
    // The same colour as the sky's horizon below, so that distant track fades into the skyline
    // instead of ending in a visible edge. Change the two together.
    fog.color = {0.8f, 0.87f, 0.96f, 1};
    fog.start = 70;
    fog.end = 130;
    auto sky = std::make_shared<Material>(ShaderKind::Skybox);
    sky->SetColor("_SkyColor", {0.3f, 0.55f, 0.92f, 1});
    sky->SetColor("_HorizonColor", {0.8f, 0.87f, 0.96f, 1});
    RenderSettings::SetSkybox(sky);
    // The turning component holds the very material that was given to the skybox, so its changes
    // appear in the sky.
    auto* turn = w.CreateObject("SkyRotate")->AddComponent<RotateSkyBox>();
    turn->myMatSky = sky;
    turn->speed = 1.2f;
    sky->SetFloat("_Clouds", 0.35f);
}

// Writes the container to the caller's shared reference as well, which is how the Modules fields
// come to point at the pages. The camera stays null here: BuildSidePage and BuildMainPage each add
// their own kind.
MainScenePage BuildPage(MainSceneContext& ctx, const std::string& name, int order,
                        Ref<GameObject>& shared) {
    World& w = ctx.world;
    MainScenePage page;
    page.container = w.CreateObject(name);
    shared = page.container;
    page.canvas = CreateChildCanvas(w, "Canvas", &page.container->transform(), order);
    return page;
}

// A page of its own, with a plain backdrop camera; hidden until a page opens it.
MainScenePage BuildSidePage(MainSceneContext& ctx, const std::string& name, int order,
                            Ref<GameObject>& shared) {
    MainScenePage page = BuildPage(ctx, name, order, shared);
    page.camera = ctx.world.CreateObject("MainCamera", &page.container->transform());
    page.camera->transform().SetLocalPosition({0, 2, -8});
    auto* camera = page.camera->AddComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = {0.16f, 0.12f, 0.3f, 1};
    // Hidden already at this point, so the page builders that run later add their content under an
    // inactive container.
    page.container->SetActive(false);
    return page;
}

// The hierarchy is container, CamContent, MainCamera, and the terrain controller sits on the
// camera itself. Later builders reach these through ctx.camContent, ctx.mainGame.camera and
// ctx.terrain, so all three must be set here.
void BuildMainPage(MainSceneContext& ctx) {
    World& w = ctx.world;
    ctx.mainGame = BuildPage(ctx, "ContainMainGame", 0, Modules::containMainGame);
    // The camera rig; the pool is shown only while the main page is.
    ctx.camContent = w.CreateObject("CamContent", &ctx.mainGame.container->transform());
    ctx.camContent->AddComponent<CheckActiveMain>();

    GameObject* cam = w.CreateObject("MainCamera", &ctx.camContent->transform());
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 7.5f, -10});
    cam->transform().SetLocalEulerAngles({15, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->farClipPlane = 400;
    cam->AddComponent<AudioSource>();  // the music source
    ctx.mainGame.camera = cam;

    ctx.terrain = cam->AddComponent<TerrainController>();
    // Without track content the controller keeps its default values.
    if (ctx.content.hasTrack) ApplyTrackTuning(ctx.content.track, *ctx.terrain);
}

// Above every page: the opening fade with the "wait a moment" line.
void BuildOverlay(MainSceneContext& ctx) {
    World& w = ctx.world;
    // The pages use orders 0 to 5, so 100 leaves ample room for more pages beneath the overlay.
    ctx.overlay = CreateCanvas(w, "CanvasOverlay", 100);
    GameObject* panel = CreateEffectPanel(w, "EffectPanel", &ctx.overlay->transform(), true,
                                          {0.03f, 0.01f, 0.08f, 1});
    TextStyle style;
    style.fontSize = 30;
    style.color = {1, 0.95f, 0.9f, 1};
    // Created with an empty text and kept in the resource holder, from which the wording can be
    // set once the language is known.
    ctx.resources->textWaitAMoment =
        AddText(w, "TextWaitAMoment", &panel->transform(), {0, 0}, {440, 60}, "", style);

    // The debug read-out in the top corner, shown and hidden with F3.
    TextStyle small;
    small.fontSize = 16;
    small.color = {1, 1, 0.6f, 1};
    small.alignment = TextAnchor::UpperLeft;
    Text* debug =
        AddText(w, "TextDebug", &ctx.overlay->transform(), {-110, 290}, {250, 210}, "", small);
    // The controller has an object of its own, apart from the text, so hiding the text does not
    // switch off the component that shows it again.
    auto* readOut = w.CreateObject("DebugController")->AddComponent<DebugController>();
    readOut->textDebug = debug;
    debug->gameObject()->SetActive(false);
}

}  // namespace

// An index outside 0 to kLanguageCount - 1 gives empty fonts instead of reading past the language
// table.
LanguageFonts MainSceneContext::Fonts(int language) const {
    if (!content.fonts || language < 0 || language >= kLanguageCount) return {};
    return content.fonts->ForLanguage(AllLanguages::listLangShort[language]);
}

namespace {

// The loader, the resource holder, the cameras and the empty pages.
MainSceneContext BeginMainGameScene(World& w) {
    GameContent& content = CurrentGameContent();
    // The loader comes first: its creation step reads the saved data before any
    // other component of the scene reads the shared state.
    auto* loader = w.CreateObject("LoadDataGame")->AddComponent<LoadDataGame>();
    // The world and the content are references and must be bound at creation; the pointers start
    // null and are filled in below, in the order the helpers need them.
    MainSceneContext ctx{.world = w,
                         .content = content,
                         .listResources = nullptr,
                         .resources = nullptr,
                         .icons = {},
                         .mainGame = {},
                         .heroConstruct = {},
                         .achievement = {},
                         .shopItem = {},
                         .highScore = {},
                         .openBox = {},
                         .camContent = nullptr,
                         .terrain = nullptr,
                         .overlay = nullptr};
    ctx.listResources = w.CreateObject("ListResources");
    loader->listResources = ctx.listResources;
    ctx.resources = ctx.listResources->AddComponent<ListResourcesGame>();
    ctx.icons = art::BuildGameIcons();
    FillResources(ctx);

    BuildEnvironment(w);
    BuildMainPage(ctx);
    // Runs once the main page has set the camera, the rig and the terrain in the context.
    AddFlightEffects(ctx);
    ctx.heroConstruct =
        BuildSidePage(ctx, "ContainHeroConstruct", 1, Modules::containHeroConstruct);
    ctx.achievement = BuildSidePage(ctx, "ContainAchievement", 2, Modules::containAchievement);
    ctx.shopItem = BuildSidePage(ctx, "ContainShopItem", 3, Modules::containShopItem);
    ctx.highScore = BuildSidePage(ctx, "ContainHighScore", 4, Modules::containHighScore);
    ctx.openBox = BuildSidePage(ctx, "ContainOpenBox", 5, Modules::containOpenBox);
    BuildOverlay(ctx);
    return ctx;
}

// Two builders share one step here, and likewise in BuildShopPages, while their relative order is
// kept.
void BuildBoardPages(MainSceneContext& ctx) {
    BuildPageAchievement(ctx);
    BuildSocialContent(ctx);
}

void BuildShopPages(MainSceneContext& ctx) {
    BuildPageShopItem(ctx);
    BuildPageHighScore(ctx);
}

}  // namespace

SceneSteps MainGameSceneSteps() {
    // Each step a frame's worth of building, the pages in the order they always had.
    auto ctx = std::make_shared<std::unique_ptr<MainSceneContext>>();
    // Every step copies the outer shared pointer, so all of them see the one context. It is empty
    // until the first step has run, and a page step called earlier would dereference null.
    auto page = [ctx](std::function<void(MainSceneContext&)> build) -> SceneBuilder {
        return [ctx, build](World&) { build(**ctx); };
    };
    SceneSteps steps{
        [ctx](World& w) { *ctx = std::make_unique<MainSceneContext>(BeginMainGameScene(w)); }};
    for (auto& part : PageMainGameParts()) steps.push_back(page(part));
    steps.push_back(page(BuildPageHeroConstruct));
    steps.push_back(page(BuildBoardPages));
    steps.push_back(page(BuildShopPages));
    steps.push_back(page(BuildPageOpenBox));
    steps.push_back([ctx](World& w) {
        BuildPlatformServices(w);
        // Frees the context as soon as the building is over, though the step list may live on.
        // Running the list again from its start makes a new one.
        ctx->reset();
    });
    return steps;
}

}  // namespace qv

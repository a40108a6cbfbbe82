// The race's own screens on the main page: the room controller with the camera
// that films this player's view and the two picture templates, the race panel
// in the run layer, the result text, and the result scene with its dialog.
#include "content/scenes/MainSceneContext.h"
#include "content/ui/Icons.h"
#include "content/ui/LeaderboardLook.h"
#include "content/ui/MainPageArt.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/effects/ColorBGWinLose.h"
#include "game/race/MessageResultOnline.h"
#include "game/race/NetworkMagnager.h"
#include "game/race/RunEffectViewEnemy.h"
#include "game/race/SendViewEnemyNew.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

// Has the same 3 to 4 shape as the render target made in BuildRoomManager. Change one without the
// other and the opponent's picture is stretched.
constexpr Vector2 kLiveSize{120, 160};  // the 60 x 80 picture, doubled

// Shown, then the big result pops in and holds; the end opens the result screen.
AnimatorControllerRef RacePanelController() {
    // Built on the first call and shared from then on, so a later call costs nothing and returns
    // the same controller.
    static const AnimatorControllerRef controller = [] {
        AnimationClip idle("Idle", WrapMode::Loop);
        // A scale of zero in x and y hides the result text while the race runs, without switching
        // its object off.
        idle.Track("TextMessage").Scale({{0, {0, 0, 1}}});
        // Win and Lose move alike and differ just in name. The text jumps from nothing to 1.5 in a
        // quarter of a second, settles at 1.2 by 0.45, swells slowly to 1.3 and is back at 1.2 at
        // 2 seconds.
        auto result = [](const char* name) {
            AnimationClip clip(name, WrapMode::Once);
            clip.Track("TextMessage")
                .Scale({{0, {0, 0, 1}},
                        {0.25f, {1.5f, 1.5f, 1}},
                        {0.45f, {1.2f, 1.2f, 1}},
                        {1.6f, {1.3f, 1.3f, 1}},
                        {2.0f, {1.2f, 1.2f, 1}}},
                       Interp::Smooth);
            // Matches the last key, so the end event of the state comes at 2 seconds, when the
            // movement is done.
            clip.SetLength(2.0f);
            return clip.Share();
        };
        AnimatorController c;
        c.State("Idle").Clip(idle.Share());
        // The end event is given by name, as are the triggers below. A renamed handler or trigger
        // has to be changed here as well, since the compiler cannot notice a mismatch.
        c.State("Win").Clip(result("Win")).OnEnd("HideEffect");
        c.State("Lose").Clip(result("Lose")).OnEnd("HideEffect");
        c.DefaultState("Idle");
        c.AnyTransition("Win").Trigger("TriWin");
        c.AnyTransition("Lose").Trigger("TriLose");
        // Leads back to Idle from any state, so closing in the middle of a result also brings the
        // text back to zero scale.
        c.AnyTransition("Idle").Trigger("TriClose");
        return c.Share();
    }();
    return controller;
}

// A single state with no triggers: the effect starts with the Animator itself. The texts overshoot
// to 1.15 at 0.3 seconds and rest at 1 from 0.45, while the rays behind them go on growing until
// 0.6.
AnimatorControllerRef WinLoseTextController() {
    static const AnimatorControllerRef controller = [] {
        AnimationClip run("TextEffectWinLoseRun", WrapMode::Once);
        run.Track("Texts").Scale(
            {{0, {0.2f, 0.2f, 1}}, {0.3f, {1.15f, 1.15f, 1}}, {0.45f, {1, 1, 1}}}, Interp::Smooth);
        run.Track("Rays").Scale({{0, {0.5f, 0.5f, 1}}, {0.6f, {1.1f, 1.1f, 1}}}, Interp::Smooth);
        AnimatorController c;
        c.State("TextEffectWinLoseRun").Clip(run.Share());
        c.DefaultState("TextEffectWinLoseRun");
        return c.Share();
    }();
    return controller;
}

Transform* T(Component* c) {
    return &c->transform();
}

// The opponent's avatar, a label, and the live picture over its placeholder.
RunEffectViewEnemy* BuildRacePanel(MainPageBuild& b, Transform* play, Ref<UIImage>& live) {
    // Passes the picture's image out through live, because the room controller built later needs
    // the same image that this panel shows.
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    UIImage* panel =
        AddImage(w, "PanelViewEnemy", play, {-160, 170}, {148, 236}, board::Panel(), c.glass);
    // The effect and the Animator below share the panel's object, so what the controller sends on
    // its end event arrives where the effect lives.
    auto* effect = panel->gameObject()->AddComponent<RunEffectViewEnemy>();
    AddImage(w, "AvatarBack", T(panel), {-44, 92}, {44, 44}, board::Disc(), Color::white());
    effect->avatarEnemy =
        AddImage(w, "Avatar", T(panel), {-44, 92}, {40, 40}, b.ctx.icons.avatarNull);
    AddImage(w, "AvatarRim", T(panel), {-44, 92}, {46, 46}, board::Ring(), c.gold);
    Text* rival = AddText(w, "TextRival", T(panel), {22, 92}, {84, 30}, "",
                          board::Style(18, c.cream, true, TextAnchor::MiddleLeft));
    rival->bestFit = true;
    rival->minSize = 9;
    effect->textRival = rival;

    UIImage* waiting = AddImage(w, "ImageLoading", T(panel), {0, -20}, kLiveSize, board::Panel(),
                                {0.08f, 0.1f, 0.28f, 1});
    AddImage(w, "Placeholder", T(waiting), {0, 8}, {64, 64}, b.ctx.icons.avatarNull);
    AddImage(w, "Spinner", T(waiting), {0, 8}, {76, 76}, board::Ring(), c.gold)
        ->gameObject()
        ->AddComponent<SpinGraphic>()
        ->degreesPerSecond = -200;
    effect->imageLoading = waiting->gameObject();
    // Starts with no sprite and zero alpha, so the placeholder and spinner beneath it stay
    // visible. Showing a picture takes both a sprite and an opaque colour.
    UIImage* picture =
        AddImage(w, "ImageShowLive", T(panel), {0, -20}, kLiveSize, nullptr, {1, 1, 1, 0});
    effect->imageCheck = picture;
    live = picture;
    // Four units larger than the picture and added after it, so the gold edge lies over the
    // picture's border.
    AddImage(w, "LiveRim", T(panel), {0, -20}, kLiveSize + Vector2{4, 4}, board::PanelEdge(),
             c.gold);

    // The object's name is the track name used in RacePanelController; renaming it would leave the
    // result at full scale with no animation. It comes last so that it draws over the live
    // picture.
    Text* result =
        AddText(w, "TextMessage", T(panel), {0, -20}, {150, 130}, "", board::Style(40, c.green));
    board::Outline(result, 3);
    effect->textMessage = result;
    effect->colorWin = c.green;
    effect->colorLose = c.red;
    effect->audioEffect = b.ctx.content.Sound("audioBonusText");

    // Goes on the panel because the track TextMessage is looked up among the children of the
    // Animator's object.
    auto* animator = panel->gameObject()->AddComponent<Animator>();
    animator->controller = RacePanelController();
    // Stays off until a race needs it; the page entry is what lets other code switch it on.
    panel->gameObject()->SetActive(false);
    b.page.panelViewEnemy = panel->gameObject();
    return effect;
}

// "YOU WIN" / "YOU LOSE" with the milestone's title and its coins below.
void BuildWinLoseText(MainPageBuild& b) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    // The children Rays and Texts carry the names of the tracks in WinLoseTextController and must
    // keep them. All three labels hang under Texts, so one scale track moves them together while
    // the rays grow at their own pace.
    RectTransform* root = CreateUIRect(w, "PanelTextEffectWinLose", b.canvas, {0, 250}, {460, 280});
    AddImage(w, "Rays", T(root), {0, 20}, {420, 420}, board::Rays(), {1, 0.92f, 0.55f, 0.5f});
    RectTransform* texts = CreateUIRect(w, "Texts", T(root), {0, 0}, {460, 280});
    Text* a = AddText(w, "TextA", T(texts), {0, 40}, {460, 100}, "", board::Style(64, c.green));
    a->bestFit = true;
    a->minSize = 24;
    board::Outline(a, 4);
    Text* title = AddText(w, "TextB", T(texts), {0, -34}, {420, 44}, "", board::Style(30, c.gold));
    board::Outline(title, 2);
    Text* coins = AddText(w, "TextC", T(texts), {0, -84}, {420, 48}, "", board::Style(34, c.cream));
    board::Outline(coins, 2.5f);
    root->gameObject()->AddComponent<Animator>()->controller = WinLoseTextController();
    // The root is left inactive, so the pop waits until the panel is switched on.
    root->gameObject()->SetActive(false);
    b.page.panelTextEffectWinLose = root->gameObject();
}

// The pose model stands before a coloured backdrop, in front of the main camera.
void BuildResultScene(MainPageBuild& b) {
    World& w = b.w;
    // A child of the main camera, so the scene keeps its place in the view wherever the camera has
    // moved during the run.
    GameObject* parent = w.CreateObject("ParentResultOnline", &b.ctx.mainGame.camera->transform());
    parent->transform().SetLocalPosition({0, -1.1f, 4.2f});
    // The half turn makes the parent face the camera, which stands behind it at the origin of the
    // camera's space.
    parent->transform().SetLocalEulerAngles({-10, 180, 0});
    // Under the turned parent a local z of -3 points away from the camera, so the backdrop ends up
    // roughly 7 units ahead: 4.2 for the parent plus about 3.
    GameObject* back = w.CreateObject("Background", &parent->transform());
    // The parent faces the camera, so its back is away from it.
    back->transform().SetLocalPosition({0, 1.5f, -3});
    auto* draw = back->AddComponent<MeshRenderer>();
    draw->mesh = std::make_shared<Mesh>(MeshShapes::Quad(30, 30));
    auto material = std::make_shared<Material>(ShaderKind::Sprite);
    // Drawn from both sides, so the parent's half turn cannot make the backdrop vanish.
    material->cull = CullMode::Off;
    draw->SetSharedMaterial(material);
    auto* colours = parent->AddComponent<ColorBGWinLose>();
    // This is the very material the renderer draws with, so a colour set on it tints the backdrop
    // directly. Giving the renderer a copy would break that link.
    colours->matBackground = material;
    colours->winBackground = {0.25f, 0.62f, 0.95f, 1};
    colours->loseBackground = {0.45f, 0.22f, 0.5f, 1};
    parent->SetActive(false);
    b.page.parentResultOnline = parent;
}

void BuildResultBox(MainPageBuild& b) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    // A bare full-screen root without a card of its own, which leaves the 3D result scene visible
    // around the figures and the button.
    RectTransform* root = CreateUIStretch(w, "ResultOnlineBox", b.dialogs);
    auto* result = root->gameObject()->AddComponent<MessageResultOnline>();
    Button* okay =
        board::AddButton(w, "ButtonOkay", T(root), {0, -300}, {240, 76}, c.green, "", 34);
    Text* label = okay->gameObject()->GetComponentInChildren<Text>(true);
    board::Outline(label, 2);
    result->textButOkay = label;
    OnClick(okay, result, &MessageResultOnline::ButtonOkayClick);

    // The race's figures on a card above the button: the opponent and the wins on the
    // left, this run's score and coins on the right.
    UIImage* card = AddImage(w, "Figures", T(root), {0, -190}, {440, 112}, board::Panel(),
                             {0.08f, 0.1f, 0.28f, 0.85f});
    AddImage(w, "RivalBack", T(card), {-172, 0}, {76, 76}, board::Disc(), Color::white());
    result->avatarRival =
        AddImage(w, "RivalAvatar", T(card), {-172, 0}, {70, 70}, b.ctx.icons.avatarNull);
    AddImage(w, "RivalRim", T(card), {-172, 0}, {80, 80}, board::Ring(), c.gold);
    // Gives the four figures one style. Lines are 160 wide, so the left pair spans x -126 to 34
    // and the right pair 50 to 210. That clears the avatar's rim, which ends at -132, and stays
    // inside the card's edge at 220. Long names or numbers shrink towards size 10 on one line.
    auto line = [&](const char* name, Vector2 at, float width, Color colour, TextAnchor anchor) {
        Text* t =
            AddText(w, name, T(card), at, {width, 40}, "", board::Style(24, colour, true, anchor));
        t->bestFit = true;
        t->minSize = 10;
        t->wrap = false;
        board::Outline(t, 1.5f);
        return t;
    };
    result->textRival = line("TextRival", {-46, 22}, 160, c.cream, TextAnchor::MiddleLeft);
    result->textWins = line("TextWins", {-46, -22}, 160, c.gold, TextAnchor::MiddleLeft);
    result->textScore = line("TextScore", {130, 22}, 160, Color::white(), TextAnchor::MiddleRight);
    result->textCoins = line("TextCoins", {130, -22}, 160, c.gold, TextAnchor::MiddleRight);
    root->gameObject()->SetActive(false);
    b.page.resultOnlineBox = root->gameObject();
}

// The room controller, the camera filming this player's view for the opponent,
// and the two network templates carrying the picture.
void BuildRoomManager(MainPageBuild& b, Ref<UIImage> live) {
    World& w = b.w;
    // Created without a parent, so hiding a page or panel does not switch the room controller off
    // with it.
    GameObject* room = w.CreateObject("NetworkManager");
    auto* manager = room->AddComponent<NetworkMagnager>();
    Camera* main = b.ctx.mainGame.camera->GetComponent<Camera>();
    // Hangs on the main camera without an offset, so it films from the player's own viewpoint.
    GameObject* film = w.CreateObject("CameraRender", &b.ctx.mainGame.camera->transform());
    auto* camera = film->AddComponent<Camera>();
    // If the camera object has no Camera, the filming one keeps its default field of view and far
    // plane.
    if (main) {
        camera->fieldOfView = main->fieldOfView;
        camera->farClipPlane = main->farClipPlane;
    }
    // The picture is kept at 60 by 80 pixels because it is meant for the opponent's small panel,
    // where it is shown at twice that size.
    camera->targetTexture = Texture::CreateRenderTarget(60, 80);
    camera->depth = -1;
    // Off at first, so nothing is rendered into the texture until the camera is switched on.
    camera->SetEnabled(false);
    manager->cameraRender = camera;
    // Both templates get the same component and the same texture; the name decides which field of
    // the controller receives them. The loop has to follow the creation of the render target, or
    // myRender would be empty.
    for (const char* name : {"PreSyncServer", "PreSyncClient"}) {
        GameObject* templ = w.CreateTemplate(name);
        auto* view = templ->AddComponent<SendViewEnemyNew>();
        view->myRender = camera->targetTexture;
        (std::string(name) == "PreSyncServer" ? manager->tranSyncServer : manager->tranSyncClient) =
            templ;
    }
    // Empty when the race panel was not built, because BuildRaceScreens then had no image to pass
    // on.
    manager->imageShowLive = live;
    // Copied at this moment, so BuildRaceDialogs has to run before BuildRaceScreens for the
    // controller to get the find box.
    manager->messageFindBox = b.page.findOpponentsBox;
}

}  // namespace

// Assembles the race's screens on the page. The race panel comes first because it supplies the
// live image that BuildRoomManager takes at the end; the three result builders between them depend
// on neither.
void BuildRaceScreens(MainPageBuild& b) {
    Ref<UIImage> live;
    GameObject* play = b.page.containUIPlay.get();
    // Without a run layer the race panel is skipped: panelViewEnemy keeps its earlier value and
    // live stays empty, while the other screens are still built.
    if (play) BuildRacePanel(b, &play->transform(), live);
    BuildWinLoseText(b);
    BuildResultScene(b);
    BuildResultBox(b);
    BuildRoomManager(b, live);
}

}  // namespace qv

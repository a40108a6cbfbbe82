// The run layer (HUD): the touch surface for the swipes, pause, the score with
// seven digits, coins and multiplier, the score to beat, the mission and
// challenge panels, the first-run guide and the cracked-glass overlay.
#include "content/art/Icons.h"
#include "content/art/Painter.h"
#include "content/art/UiArt.h"
#include "content/scenes/MainSceneContext.h"
#include "content/ui/Icons.h"
#include "content/ui/MainPageArt.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/track/TerrainController.h"
#include "game/ui/ButtonStatus.h"

namespace qv {

namespace {

// This surface is the first child of the run layer, so the buttons built later lie above it and
// get their own presses; what they leave free reaches the page as a swipe or tap.
void BuildTouchArea(MainPageBuild& b, Transform* play) {
    UIImage* surface = AddFullImage(b.w, "TouchArea", play, nullptr, {0, 0, 0, 0});
    surface->raycastTarget = true;
    auto* touch = surface->gameObject()->AddComponent<TouchArea>();
    // The listeners keep a handle instead of a pointer, so an event that comes after the page is
    // destroyed does nothing.
    Ref<PageMainGame> ref(&b.page);
    touch->onPress.AddListener([ref](Vector2 p) {
        if (PageMainGame* page = ref.get()) page->InputButtonDown(p);
    });
    touch->onDrag.AddListener([ref](Vector2 p) {
        if (PageMainGame* page = ref.get()) page->InputButtonStay(p);
    });
    touch->onRelease.AddListener([ref](Vector2) {
        if (PageMainGame* page = ref.get()) page->InputButtonUp();
    });
}

// The score pill spans x -6 to 230 and the multiplier pill -76 to -8, which leaves a gap of 2
// between them. Widening either one means moving the other.
void BuildScore(MainPageBuild& b, Transform* play) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    UIImage* scorePill =
        AddImage(w, "PanelScore", play, {112, 358}, {236, 58}, board::Pill(), c.glass);
    // Starts with the text for zero, so the layer never shows an empty score before the first
    // update.
    Text* score = AddText(w, "TextScorePlay", &scorePill->transform(), {-4, 1}, {212, 54},
                          TerrainController::ScoreText(0),
                          board::Style(40, Color::white(), true, TextAnchor::MiddleRight));
    board::Outline(score, 2.5f);
    b.page.textScorePlay = score;

    UIImage* multiplier =
        AddImage(w, "PanelXPoint", play, {-42, 358}, {68, 46}, board::Pill(), c.gold);
    Text* x = AddText(w, "TextXPointPlay", &multiplier->transform(), {0, 1}, {64, 42}, "x1",
                      board::Style(26, c.ink, true));
    b.page.textXPointPlay = x;
    // A small anchor for the point popups, 15 units below the multiplier pill, whose lower edge is
    // at y 335.
    RectTransform* popups = CreateUIRect(w, "ContainEffectAddPoint", play, {-42, 320}, {10, 10});
    b.page.containEffectAddPoint = popups->gameObject();

    Text* coins = board::AddCounterPill(w, "PanelCoin", play, {150, 304}, 160, b.ctx.icons.coin);
    coins->fontSize = 28;
    board::Outline(coins, 1.5f);
    b.page.textCoinPlay = coins;
}

// ButtonStatus switches the button between an enabled and a disabled colour, so it needs to know
// both from the start.
void BuildPause(MainPageBuild& b, Transform* play) {
    Button* pause = mainui::AddRoundButton(b.w, "ButtonPause", play, {-196, 356}, 62,
                                           mainui::Colors().blue, icons::Pause());
    auto* look = pause->gameObject()->AddComponent<ButtonStatus>();
    look->myBackground = pause->gameObject()->GetComponent<UIImage>();
    // The image on the button's own object is the lip, not the face. The colour kept here is
    // therefore the darkened blue (0.096, 0.312, 0.672), and reading it back saves repeating the
    // lip's formula.
    look->enableColorBackground = look->myBackground->color;
    look->disableColorBackground = {0.35f, 0.36f, 0.45f, 0.8f};
    OnClick(pause, b.page, &PageMainGame::ButtonPauseGameClick);
    b.page.buttonPause = pause;
}

// The next score to beat: avatar, name and the points still to go.
void BuildScoreToBeat(MainPageBuild& b, Transform* play) {
    // The avatar and the name are created under TerrainController's own name constants, so both
    // sides agree on the children. Back, avatar and rim are stacked in that order: a white disc of
    // 52, the picture of 48 and a gold ring of 54 that covers the seam. The panel stays hidden
    // until there is something to show.
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    UIImage* panel =
        AddImage(w, "PanelHighScoreNow", play, {-138, 292}, {196, 60}, board::Pill(), c.glass);
    AddImage(w, "AvatarBack", &panel->transform(), {-70, 0}, {52, 52}, board::Disc(),
             Color::white());
    UIImage* avatar = AddImage(w, TerrainController::kChildAvatar, &panel->transform(), {-70, 0},
                               {48, 48}, b.ctx.icons.avatarNull);
    (void)avatar;
    AddImage(w, "AvatarRim", &panel->transform(), {-70, 0}, {54, 54}, board::Ring(), c.gold);
    Text* name = AddText(w, TerrainController::kChildName, &panel->transform(), {22, 12}, {130, 24},
                         "", board::Style(16, c.cream, true, TextAnchor::MiddleLeft));
    name->bestFit = true;
    name->minSize = 9;
    Text* toGo = AddText(w, "TextHighScore", &panel->transform(), {22, -12}, {130, 26}, "",
                         board::Style(22, c.gold, true, TextAnchor::MiddleLeft));
    board::Outline(toGo, 1.5f);
    b.page.textHighScore = toGo;
    panel->gameObject()->SetActive(false);
    b.page.panelHighScoreNow = panel->gameObject();

    // The avatar that flies off when a score is overtaken.
    RectTransform* flights = CreateUIRect(w, "ContainEffectAvatar", play, {-138, 292}, {10, 10});
    // A template to be copied for each flight, kept apart from the panel. Its picture has no
    // sprite and its text is empty here, so whoever makes the copy has to fill both.
    GameObject* marker = w.CreateTemplate("EffectAvatar");
    marker->AddComponent<RectTransform>()->sizeDelta = {160, 80};
    RectTransform* face =
        CreateUIRect(w, TerrainController::kChildAvatar, &marker->transform(), {0, 14}, {56, 56});
    // The marker crosses the play area, so neither its picture nor its text may catch a swipe.
    face->gameObject()->AddComponent<UIImage>()->raycastTarget = false;
    RectTransform* label = CreateUIRect(w, TerrainController::kChildMarkerText,
                                        &marker->transform(), {0, -26}, {160, 26});
    Text* passed = label->gameObject()->AddComponent<Text>();
    passed->fontSize = 18;
    passed->bold = true;
    passed->raycastTarget = false;
    AnimationClip fly("EffectAvatar", WrapMode::Once);
    // The whole marker moves, because the empty path is its root, while only the avatar pops to
    // 1.3 and shrinks to 0.6; the text keeps its size. Under the container at (-138, 292), the
    // one-second flight ends at (-48, 152) in the run layer.
    fly.Track("").Position({{0, {0, 0, 0}}, {1, {90, -140, 0}}}, Interp::Smooth);
    fly.Track(TerrainController::kChildAvatar)
        .Scale({{0, {1, 1, 1}}, {0.2f, {1.3f, 1.3f, 1}}, {1, {0.6f, 0.6f, 1}}});
    AnimatorController flyController;
    flyController.State("Fly").Clip(fly.Share());
    marker->AddComponent<Animator>()->controller = flyController.Share();
    // The template and its container go to the terrain controller rather than the page; a scene
    // without one simply has no receiver for them.
    if (TerrainController* track = b.ctx.terrain) {
        track->effectAvatar = marker;
        track->containEffectAvatar = flights->gameObject();
    }
}

// Both strips share the row at y 236 and start hidden, so a run without missions or a challenge
// shows nothing there.
void BuildMissionPanels(MainPageBuild& b, Transform* play) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    UIImage* missions =
        AddImage(w, "PanelMissions", play, {-162, 236}, {148, 46}, board::Pill(), c.glass);
    AddImage(w, "IconMissions", &missions->transform(), {-50, 0}, {40, 40}, nullptr);
    // The holder and the text inside it have the same name. A lookup of "TextMissions" from the
    // pill yields the holder, and the Text component sits one level further down.
    RectTransform* holder =
        CreateUIRect(w, "TextMissions", &missions->transform(), {18, 0}, {100, 40});
    Text* progress = AddText(w, "TextMissions", &holder->transform(), {0, 0}, {100, 40}, "",
                             board::Style(22, Color::white(), true));
    board::Outline(progress, 1.5f);
    missions->gameObject()->SetActive(false);
    b.page.panelMissions = missions->gameObject();

    // Right of the missions pill (x -236 to -88), left of the record button (x 181 to 231).
    UIImage* challenge =
        AddImage(w, "PanelChallenge", play, {46, 236}, {250, 50}, board::Pill(), c.glass);
    // The strip spans x -79 to 171, which leaves 9 units to the missions pill and 10 to the record
    // button. The content is 18 units narrower, so letters keep clear of the rounded ends.
    RectTransform* content = CreateUIRect(w, "Content", &challenge->transform(), {0, 0}, {232, 44});
    auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 4;
    row->childAlignment = TextAnchor::MiddleCenter;
    // Every letter keeps its own narrow cell, so a long challenge word stays in the strip.
    row->childControlWidth = true;
    Text* letter =
        AddText(w, "Text", &content->transform(), {0, 0}, {26, 40}, "", board::Style(30));
    // With cells of 26 and a spacing of 4, seven letters need 206 of the 232 units, while eight
    // would ask for 236 and rely on the group's width control to fit.
    letter->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 26;
    board::Outline(letter, 1.5f);
    challenge->gameObject()->SetActive(false);
    b.page.panelChallenge = challenge->gameObject();
}

// The first run teaches the four swipes, the double tap and the head start.
void BuildGuide(MainPageBuild& b, Transform* play) {
    World& w = b.w;
    RectTransform* panel = CreateUIRect(w, "PanelGameGuide", play, {0, -30}, {400, 240});
    UIImage* back = AddImage(w, "Background", &panel->transform(), {0, -50}, {380, 96},
                             board::Pill(), mainui::Colors().glass);
    (void)back;
    // The pulse clip writes the scale of the object that holds the Animator. Putting it on this
    // holder leaves the arrow's own transform free, so the arrow can be turned without disturbing
    // the pulse.
    RectTransform* arrowHolder =
        CreateUIRect(w, "ArrowHolder", &panel->transform(), {0, 56}, {120, 120});
    arrowHolder->gameObject()->AddComponent<Animator>()->controller = mainui::PulseController();
    UIImage* arrow = AddImage(w, "ArrowGuide", &arrowHolder->transform(), {0, 0}, {120, 120},
                              icons::Arrow(), mainui::Colors().gold);
    (void)arrow;
    // The text spans x -110 to 180 and the icon -185 to -115, so they stay 5 units apart.
    Text* text =
        // Right of the head-start icon the last lesson shows at the left end.
        AddText(w, "TextGuide", &panel->transform(), {35, -50}, {290, 90}, "", board::Style(32));
    text->bestFit = true;
    text->minSize = 14;
    board::Outline(text, 2.5f);
    UIImage* item = AddImage(w, "IconItemBuy", &panel->transform(), {-150, -50}, {70, 70},
                             b.ctx.icons.headStart);
    // Only the image component is switched off; its object stays active, so enabling the component
    // is enough to show the icon.
    item->SetEnabled(false);
    panel->gameObject()->SetActive(false);
    b.page.panelGameGuide = panel->gameObject();
}

// Lines of broken glass from a point of impact, for the crash through a wall.
std::shared_ptr<Sprite> CrackedGlass() {
    // Nine rays leave the impact point, each drawn as four segments that reach 45, 90, 135 and 180
    // units from it. The two inner segments are bright and the outer two faint, so the damage
    // fades outwards.
    Image image(240, 400);
    art::Painter p(image);
    const Vector2 hit{150, 230};
    const Color32 line(255, 255, 255, 200), faint(220, 235, 255, 110);
    const float angles[] = {0.2f, 0.9f, 1.5f, 2.3f, 2.9f, 3.6f, 4.2f, 4.9f, 5.6f};
    for (float a : angles) {
        Vector2 from = hit;
        for (int step = 1; step <= 4; ++step) {
            const float r = 45.0f * step;
            // The angle swings to alternate sides of the ray, which makes it jagged. Each end
            // point is measured from the impact, not from the previous point, so the bends do not
            // add up: for angle 0.2 the first segment ends at angle 0.32, near (193, 244).
            const float bend = (step % 2 ? 0.12f : -0.1f);
            const Vector2 to{hit.x + r * std::cos(a + bend), hit.y + r * std::sin(a + bend)};
            p.Line(from, to, step == 1 ? 3.0f : 2.0f, step < 3 ? line : faint);
            from = to;
        }
    }
    // Two faint rings tie the separate rays together into a web.
    for (float r : {28.0f, 70.0f}) p.Ring(hit, r, 2, faint);
    p.Circle(hit, 8, line);
    return art::SpriteFromImage(image, "CrackedGlass");
}

}  // namespace

// Build order is drawing order here: the touch surface lies lowest, then the cracked glass, then
// the score, pause button and panels, which stay readable over the cracks.
void BuildMainHud(MainPageBuild& b) {
    World& w = b.w;
    RectTransform* playRect = CreateUIStretch(w, "ContainUIPlay", b.canvas);
    Transform* play = &playRect->transform();
    // Set on the page at once, because BuildRecordControls later takes the run layer from there.
    b.page.containUIPlay = playRect->gameObject();

    BuildTouchArea(b, play);
    UIImage* crack = AddFullImage(w, "PanelCrackGlass", play, CrackedGlass(), {1, 1, 1, 0.9f});
    crack->gameObject()->SetActive(false);
    b.page.panelCrackGlass = crack->gameObject();

    BuildScore(b, play);
    BuildPause(b, play);
    BuildScoreToBeat(b, play);
    BuildMissionPanels(b, play);
    BuildGuide(b, play);

    // Points, not areas: the buttons and timers are placed and stacked in the
    // local space of these, from their floor at y 0 upwards.
    RectTransform* buy = CreateUIRect(w, "ContainButtonBuy", play, {-178, -392}, {0, 0});
    b.page.containButtonBuy = buy->gameObject();
    RectTransform* items = CreateUIRect(w, "ContainMesItems", play, {0, -392}, {0, 0});
    b.page.containMesItems = items->gameObject();

    // The layer starts hidden, and pieces built afterwards can still add children to it.
    playRect->gameObject()->SetActive(false);
}

}  // namespace qv

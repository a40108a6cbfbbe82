// The run layer's templates: the run-start button that spends a head start or
// a score booster, the two power-up timer panels (left and right column), and
// the "+N" multiplier popup.
#include "content/scenes/MainSceneContext.h"
#include "content/ui/Icons.h"
#include "content/ui/MainPageArt.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFactory.h"
#include "game/ui/ButtonItemBuy.h"
#include "game/ui/DeactiveMessageBox.h"

namespace qv {

namespace {

constexpr float kButtonWidth = 110, kButtonRow = 120;
constexpr float kPanelWidth = 200, kPanelRow = 60;

AnimationClipRef ScaleClip(const char* name, std::vector<Keyframe<Vector3>> keys) {
    AnimationClip clip(name, WrapMode::Once);
    clip.Track("").Scale(std::move(keys), Interp::Smooth);
    return clip.Share();
}

// Pops in on "TriOpen"; shrinks away on "TriClose" and then calls `closed` in order.
AnimatorControllerRef PopController(std::vector<std::string> closed) {
    AnimatorController c;
    c.State("Shown").Clip(ScaleClip("Shown", {{0, {1, 1, 1}}}));
    c.State("Open")
        .Clip(ScaleClip("Open",
                        {{0, {0.2f, 0.2f, 1}}, {0.18f, {1.12f, 1.12f, 1}}, {0.28f, {1, 1, 1}}}))
        .Then("Shown");
    auto close =
        c.State("Close").Clip(ScaleClip("Close", {{0, {1, 1, 1}}, {0.25f, {0.05f, 0.05f, 1}}}));
    for (const std::string& call : closed) close.OnEnd(call);
    c.DefaultState("Shown");
    c.AnyTransition("Open").Trigger("TriOpen");
    c.AnyTransition("Close").Trigger("TriClose").CanTransitionToSelf(false);
    return c.Share();
}

GameObject* UiTemplate(World& w, const std::string& name, Vector2 size, Vector2 pivot) {
    GameObject* root = w.CreateTemplate(name);
    auto* rt = root->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->pivot = pivot;
    return root;
}

void BuildBuyButton(MainPageBuild& b) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    GameObject* root = UiTemplate(w, "PanelShowBuyItems", {kButtonWidth, kButtonRow}, {0.5f, 0});
    Transform* t = &root->transform();
    // The stack falls into place on these bodies when a button leaves.
    root->AddComponent<UIBody2D>();
    root->AddComponent<Animator>()->controller = PopController({"AddForeDown", "DeactiveBox"});
    root->AddComponent<DeactiveMessageBox>();

    UIImage* lip =
        AddImage(w, "Background", t, {0, -2}, {104, 108}, board::Panel(), {0.55f, 0.3f, 0.05f, 1});
    lip->raycastTarget = true;
    UIImage* face = AddImage(w, "Face", t, {0, 2}, {104, 102}, board::Panel(), c.orange);
    (void)face;
    AddImage(w, "Icon", t, {0, 4}, {76, 76}, nullptr);
    UIImage* badge = AddImage(w, "NumberBack", t, {38, 38}, {40, 40}, board::Disc(), c.red);
    Text* number =
        AddText(w, "Number", &badge->transform(), {0, 1}, {40, 36}, "0", board::Style(22));
    board::Outline(number, 1.5f);

    // Shown while the head start is locked (under a roof, or during the guide).
    UIImage* lock =
        AddImage(w, "IconLock", t, {0, 0}, {104, 106}, board::Panel(), {0.05f, 0.05f, 0.15f, 0.6f});
    lock->SetEnabled(false);
    UIImage* padlock = AddImage(w, "Padlock", &lock->transform(), {0, 0}, {64, 64}, icons::Lock());
    padlock->gameObject()->SetActive(false);

    auto* button = root->AddComponent<Button>();
    button->targetGraphic = lip;
    root->AddComponent<ButtonItemBuy>();
    b.page.panelShowBuyItems = root;
}

// The left column grows rightwards from the screen's left edge, the right
// column leftwards from its right edge; the panels are placed at local x −490
// and 250 of the container, so the pivots reach out to the visible strips.
GameObject* BuildTimerPanel(MainPageBuild& b, const std::string& name, bool left) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    const float pivotX = left ? -1.3f : 1.1f;
    GameObject* root = UiTemplate(w, name, {kPanelWidth, kPanelRow}, {pivotX, 0});
    Transform* t = &root->transform();
    auto* body = root->AddComponent<UIBody2D>();
    body->floorY = 0;
    root->AddComponent<Animator>()->controller = PopController({});

    const float side = left ? -1.0f : 1.0f;
    AddImage(w, "Background", t, {0, 0}, {kPanelWidth - 4, kPanelRow - 8}, board::Pill(), c.glass);
    AddImage(w, "IconBack", t, {side * 74, 0}, {50, 50}, board::Disc(), c.blue);
    AddImage(w, "Icon", t, {side * 74, 0}, {44, 44}, nullptr);
    AddImage(w, "RunTimeBack", t, {-side * 18, -6}, {112, 14}, board::Pill(), {0, 0, 0, 0.45f});
    UIImage* bar = AddImage(w, "RunTime", t, {-side * 18, -6}, {108, 10}, board::Pill(), c.gold);
    bar->type = UIImage::Type::Filled;
    bar->fillMethod = UIImage::FillMethod::Horizontal;
    bar->fillOrigin = left ? 0 : 1;
    Text* number = AddText(w, "Number", t, {-side * 18, 12}, {112, 22}, "",
                           board::Style(18, Color::white(), true,
                                        left ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight));
    board::Outline(number, 1.2f);
    return root;
}

void BuildAddPointPopup(MainPageBuild& b) {
    World& w = b.w;
    GameObject* root = UiTemplate(w, "PanelEffectAddPoint", {120, 44}, {0.5f, 0.5f});
    Text* text = AddText(w, "TextXPoint", &root->transform(), {0, 0}, {120, 44}, "+1",
                         board::Style(32, mainui::Colors().gold));
    board::Outline(text, 2);
    // Text moves and fades but keeps its size: a scaled text draws its glyphs anew.
    const Color gold = mainui::Colors().gold;
    AnimationClip rise("AddPoint", WrapMode::Once);
    rise.Track("").Position({{0, {0, 0, 0}}, {0.3f, {0, 40, 0}}}, Interp::Smooth);
    rise.Track("TextXPoint")
        .ColorProperty("Text", "color",
                       {{0, Color::white()}, {0.1f, gold}, {0.3f, {gold.r, gold.g, gold.b, 0.4f}}});
    AnimatorController c;
    c.State("Rise").Clip(rise.Share());
    root->AddComponent<Animator>()->controller = c.Share();
    b.page.panelEffectAddPoint = root;
}

}  // namespace

void BuildHudTemplates(MainPageBuild& b) {
    BuildBuyButton(b);
    b.page.panelShowEatItemsLeft = BuildTimerPanel(b, "PanelShowEatItemsLeft", true);
    b.page.panelShowEatItemsRight = BuildTimerPanel(b, "PanelShowEatItemsRight", false);
    BuildAddPointPopup(b);
}

}  // namespace qv

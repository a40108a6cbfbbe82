// The bonus road's two screen effects: the golden burst that covers the
// screen while the street is swapped, and the big two-line announcement.
#include <cmath>

#include "content/art/Painter.h"
#include "content/art/UiArt.h"
#include "content/ui/LeaderboardArt.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/effects/DisableMe.h"
#include "game/effects/PlayAudioOnEnable.h"

namespace qv {

namespace {

// Rays of gold from the middle of the screen over a deep violet.
std::shared_ptr<Sprite> BurstPicture() {
    // A small picture is enough, as the cover stretches it to 1100 x 1300.
    Image image(240, 400);
    art::Painter p(image);
    p.FillRect({0, 0, 240, 400},
               art::VerticalRamp(0, 400, {70, 20, 120, 255}, {150, 40, 170, 255}));
    const Vector2 c{120, 210};
    for (int k = 0; k < 16; ++k) {
        // Sixteen rays start about 0.39 radians apart and are 0.2 wide, so gold and violet take
        // turns in nearly equal wedges. Their length of 500 reaches past the farthest corner,
        // about 242 from the centre.
        const float a0 = static_cast<float>(k) * 6.2831853f / 16, a1 = a0 + 0.2f;
        p.Polygon({c,
                   {c.x + 500 * std::cos(a0), c.y + 500 * std::sin(a0)},
                   {c.x + 500 * std::cos(a1), c.y + 500 * std::sin(a1)}},
                  {255, 200, 60, 90});
    }
    // Seven discs, with radii from 150 down to 30, lie on one another. Each adds only 12 percent,
    // so the glow builds up towards the middle, where all seven overlap and cover about 59
    // percent.
    for (float r = 150; r > 10; r -= 20)
        p.Circle(c, r, art::WithAlpha({255, 230, 140, 255}, 0.12f));
    p.Star(c, 46, 20, 90, {255, 240, 170, 255});
    return art::SpriteFromImage(image, "BonusRoadBurst");
}

// Shared by opening and closing. The empty track path is the panel that carries the Animator and
// the CanvasGroup, "Burst" is its child; renaming that child in BuildCover would leave the scale
// track without a target.
AnimationClipRef FadeClip(const char* name, std::vector<Keyframe<float>> alpha,
                          std::vector<Keyframe<Vector3>> scale) {
    AnimationClip clip(name, WrapMode::Once);
    clip.Track("").FloatProperty("CanvasGroup", "alpha", std::move(alpha), Interp::Smooth);
    clip.Track("Burst").Scale(std::move(scale), Interp::Smooth);
    return clip.Share();
}

// Opening reaches "BGEffectBonusRoadShow" once the screen is fully covered;
// closing fades out and switches the panel off.
AnimatorControllerRef CoverController() {
    // Built on the first call and shared from then on, so later panels reuse the same clips.
    static const AnimatorControllerRef controller = [] {
        AnimatorController c;
        c.State("BGEffectBonusRoadIdle");
        c.State("BGEffectBonusRoadOpen")
            .Clip(FadeClip("BGEffectBonusRoadOpen", {{0, 0}, {0.35f, 1}},
                           {{0, {2.2f, 2.2f, 1}}, {0.35f, {1.1f, 1.1f, 1}}}))
            .Then("BGEffectBonusRoadShow");
        AnimationClip shown("BGEffectBonusRoadShow", WrapMode::Loop);
        // Holds the panel fully opaque for as long as the state loops, while the street behind it
        // is swapped.
        shown.Track("").FloatProperty("CanvasGroup", "alpha", {{0, 1}}, Interp::Linear);
        shown.Track("Burst").Rotation({{0, {0, 0, 0}}, {1, {0, 0, 11.25f}}}, Interp::Linear);
        c.State("BGEffectBonusRoadShow").Clip(shown.Share());
        // Starts from the alpha of 1 and the scale of 1.1 at which opening ended, so the burst
        // does not jump in size when it begins to leave.
        c.State("BGEffectBonusRoadClose")
            .Clip(FadeClip("BGEffectBonusRoadClose", {{0, 1}, {0.45f, 0}},
                           {{0, {1.1f, 1.1f, 1}}, {0.45f, {1.6f, 1.6f, 1}}}))
            .OnEnd("DisableObjects");
        // The idle state has no clip, so the alpha of 0 set in BuildCover stands until a trigger
        // arrives.
        c.DefaultState("BGEffectBonusRoadIdle");
        // Both triggers work from whichever state is current. A repeated one does not restart its
        // own fade halfway, because a state may not transition to itself.
        c.AnyTransition("BGEffectBonusRoadOpen").Trigger("TriOpen").CanTransitionToSelf(false);
        c.AnyTransition("BGEffectBonusRoadClose").Trigger("TriClose").CanTransitionToSelf(false);
        return c.Share();
    }();
    return controller;
}

// Pops in, holds, and floats up while it fades; then the panel switches off.
AnimatorControllerRef TextController() {
    static const AnimatorControllerRef controller = [] {
        AnimationClip clip("TextEffectBonusRoadRun", WrapMode::Once);
        // Fully visible at 0.15 seconds, before the lines reach their largest size at 0.22, and
        // held until 1.9. This track fades the whole panel, glow included.
        clip.Track("").FloatProperty("CanvasGroup", "alpha",
                                     {{0, 0}, {0.15f, 1}, {1.9f, 1}, {2.4f, 0}}, Interp::Smooth);
        // Overshoots to 1.15 before settling at 1 by 0.35 seconds, which gives the pop.
        clip.Track("Lines").Scale(
            {{0, {0.3f, 0.3f, 1}}, {0.22f, {1.15f, 1.15f, 1}}, {0.35f, {1, 1, 1}}}, Interp::Smooth);
        // The rise of 60 runs from 1.9 to 2.4 seconds, exactly the span of the fade. It moves only
        // the lines; the glow stays where it is.
        clip.Track("Lines").Position({{0, {0, 0, 0}}, {1.9f, {0, 0, 0}}, {2.4f, {0, 60, 0}}},
                                     Interp::Smooth);
        AnimatorController c;
        c.State("TextEffectBonusRoadRun").Clip(clip.Share()).OnEnd("DisableObjects");
        return c.Share();
    }();
    return controller;
}

Text* GradientLine(World& w, const char* name, Transform* parent, float y, int size) {
    Text* line = AddText(w, name, parent, {0, y}, {460, 90}, "", board::Style(size));
    // The text is set later and its length is not known here, so the font may shrink, down to 20,
    // to fit the 460 wide box.
    line->bestFit = true;
    line->minSize = 20;
    auto* g = line->gameObject()->AddComponent<Gradient>();
    g->StartColor = {255, 255, 255, 255};
    g->EndColor = {255, 150, 0, 255};
    board::Outline(line, 3);
    return line;
}

void BuildCover(MainPageBuild& b) {
    World& w = b.w;
    RectTransform* rt = CreateUIStretch(w, "PanelBGEffectBonus", b.canvas);
    GameObject* panel = rt->gameObject();
    // Invisible until the opening clip raises it, so nothing flashes up when the panel is switched
    // on.
    panel->AddComponent<CanvasGroup>()->alpha = 0;
    // Bigger than the screen, so it can turn and grow without showing an edge.
    UIImage* burst = AddImage(w, "Burst", &rt->transform(), {0, 0}, {1100, 1300}, BurstPicture());
    burst->raycastTarget = true;  // nothing is tapped through the cover
    panel->AddComponent<Animator>()->controller = CoverController();
    panel->AddComponent<DisableMe>();
    panel->SetActive(false);
    b.page.panelBGEffectBonus = panel;
}

void BuildAnnouncement(MainPageBuild& b) {
    World& w = b.w;
    RectTransform* rt = CreateUIRect(w, "PanelTextEffectBonus", b.canvas, {0, 150}, {480, 260});
    GameObject* panel = rt->gameObject();
    panel->AddComponent<CanvasGroup>()->alpha = 0;
    // Added before the lines, which makes it child 0: it is drawn behind them and leaves them the
    // index 1 they are expected at.
    UIImage* glow = AddImage(w, "Glow", &rt->transform(), {0, 0}, {480, 230}, board::Pill(),
                             {0.15f, 0.05f, 0.3f, 0.45f});
    glow->raycastTarget = false;
    // Child 1 holds the two lines, top then bottom.
    RectTransform* lines = CreateUIRect(w, "Lines", &rt->transform(), {0, 0}, {480, 230});
    // Each line is 90 high. At 48 the upper one covers y 3 to 93, at -42 the lower one covers -87
    // to 3, so they meet without overlapping.
    GradientLine(w, "TextTop", &lines->transform(), 48, 64);
    GradientLine(w, "TextDown", &lines->transform(), -42, 76);
    panel->AddComponent<Animator>()->controller = TextController();
    // The clip's end event, "DisableObjects", is given by name only; this component is on the
    // panel to answer it.
    panel->AddComponent<DisableMe>();
    panel->AddComponent<PlayAudioOnEnable>();
    // Switched off last, once everything is attached. Activating the panel later is what sets off
    // its sound.
    panel->SetActive(false);
    b.page.panelTextEffectBonus = panel;
}

}  // namespace

void BuildBonusRoadPanels(MainPageBuild& b) {
    // The announcement comes first, so the cover is the later sibling and is drawn above it.
    BuildAnnouncement(b);
    BuildCover(b);
}

}  // namespace qv

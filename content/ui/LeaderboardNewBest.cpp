// The new-best page: a sunburst behind the title, the score counting up,
// confetti, the character running in, and a tap anywhere to go on.
#include "content/scenes/MainSceneContext.h"
#include "content/ui/Icons.h"
#include "content/ui/LeaderboardArt.h"
#include "content/ui/LeaderboardConfetti.h"
#include "content/ui/LeaderboardLook.h"
#include "content/ui/LeaderboardPage.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/Widgets.h"
#include "game/online/PageHighScore.h"
#include "game/ui/EffectUpScore.h"

namespace qv {

// Creation order is drawing order here: the tap target goes in first and the confetti last.
// Returns null, with nothing added, when the scene has no camera or canvas for this page.
PageHighScore* BuildNewBestPage(MainSceneContext& ctx) {
    World& w = ctx.world;
    const board::Palette& c = board::Colors();
    GameObject* camera = ctx.highScore.camera;
    Transform* canvas = ctx.highScore.canvas ? &ctx.highScore.canvas->transform() : nullptr;
    if (!camera || !canvas) return nullptr;
    auto* page = camera->AddComponent<PageHighScore>();
    // The character runs in from the right to stand under the score.
    const Vector3 eye = camera->transform().position();
    // Both points are 3 below and 7.5 ahead of the camera, and the start is 3.6 to the right. The
    // offsets follow world axes, so they suit a camera looking along +Z.
    page->pointBeginHero = eye + Vector3{3.6f, -3.0f, 7.5f};
    page->pointShowHero = eye + Vector3{0, -3.0f, 7.5f};
    page->angleBeginHero = {0, 250, 0};

    // A full-screen tap target under everything else.
    UIImage* tap = AddFullImage(w, "TapToContinue", canvas, nullptr, {0, 0, 0, 0});
    // Alpha 0 makes the image invisible, yet it still receives the press.
    tap->raycastTarget = true;
    auto* tapButton = tap->gameObject()->AddComponent<Button>();
    // The weak check lets a tap do nothing once the page is gone.
    tapButton->onClick.AddListener([ref = Ref<PageHighScore>(page)] {
        if (ref) ref->TapToContinue();
    });

    UIImage* rays = AddImage(w, "Rays", canvas, {0, 170}, {760, 760}, board::Rays(),
                             {1.0f, 0.78f, 0.30f, 0.30f});
    // Ten degrees a second is one turn in 36 seconds.
    rays->gameObject()->AddComponent<SpinGraphic>()->degreesPerSecond = 10;
    AddImage(w, "Glow", canvas, {0, 170}, {520, 520}, board::Glow(), {1.0f, 0.62f, 0.25f, 0.55f});
    UIImage* star = AddImage(w, "Trophy", canvas, {0, 300}, {130, 130}, icons::Trophy(), c.gold);
    // A lowest alpha of 1 leaves no room to fade, so the trophy only swells.
    star->gameObject()->AddComponent<PulseGraphic>()->minAlpha = 1;

    Text* title =
        AddText(w, "TextTitleHighScore", canvas, {0, 200}, {460, 70}, "", board::Style(44, c.gold));
    title->bestFit = true;
    title->minSize = 20;
    board::Outline(title, 3);
    page->textTitleHighScore = title;

    Text* score = AddText(w, "TextHighScore", canvas, {0, 100}, {460, 120}, "0", board::Style(96));
    board::Outline(score, 4);
    score->gameObject()->AddComponent<EffectUpScore>()->addSizeFont = 14;
    page->textHighScore = score;

    Text* prompt =
        AddText(w, "TextTapToContinue", canvas, {0, -330}, {440, 50}, "", board::Style(28));
    prompt->bestFit = true;
    prompt->minSize = 16;
    board::Outline(prompt, 2);
    // Keeps the default lowest alpha of 0.35, so unlike the trophy this prompt also fades.
    prompt->gameObject()->AddComponent<PulseGraphic>();
    page->textTapToContinue = prompt;

    // Last in the canvas, so chips fall in front of the texts. They ignore presses, so taps still
    // reach the target at the back.
    RectTransform* confetti = CreateUIStretch(w, "Confetti", canvas);
    confetti->gameObject()->AddComponent<LeaderboardConfetti>();
    return page;
}

}  // namespace qv

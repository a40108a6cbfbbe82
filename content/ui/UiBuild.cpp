/*
 * Helpers that create UI objects with their components already set: nested canvases, images, texts
 * and full-screen fade panels. Images and texts ignore raycasts unless the caller turns them on. A
 * fade panel is a coloured image whose CanvasGroup alpha is animated by a controller from
 * FadeController, built from AlphaClip clips and cached for reuse.
 */
#include "content/ui/UiBuild.h"

#include <map>

#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "game/effects/RunEffectPanel.h"

namespace qv {

GameObject* CreateChildCanvas(World& w, const std::string& name, Transform* parent,
                              int sortingOrder) {
    GameObject* go = w.CreateObject(name, parent);
    go->SetLayer(Layers::UI());
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    // Without a UISystem in the world the canvas is still made, but not registered here.
    if (auto* ui = w.GetSystem<UISystem>()) ui->RegisterCanvas(canvas);
    return go;
}

UIImage* AddImage(World& w, const std::string& name, Transform* parent, Vector2 position,
                  Vector2 size, std::shared_ptr<Sprite> sprite, Color color) {
    RectTransform* rt = CreateUIRect(w, name, parent, position, size);
    auto* image = rt->gameObject()->AddComponent<UIImage>();
    // A sprite with borders is sliced, so its corners keep their size when stretched. The test
    // must come before the move below, which empties the pointer.
    if (sprite && sprite->border.any()) image->type = UIImage::Type::Sliced;
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = false;
    return image;
}

UIImage* AddFullImage(World& w, const std::string& name, Transform* parent,
                      std::shared_ptr<Sprite> sprite, Color color) {
    RectTransform* rt = CreateUIStretch(w, name, parent);
    auto* image = rt->gameObject()->AddComponent<UIImage>();
    if (sprite && sprite->border.any()) image->type = UIImage::Type::Sliced;
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = false;
    return image;
}

Text* AddText(World& w, const std::string& name, Transform* parent, Vector2 position, Vector2 size,
              const std::string& text, const TextStyle& style) {
    RectTransform* rt = CreateUIRect(w, name, parent, position, size);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = style.fontSize;
    label->color = style.color;
    label->font = style.font;
    label->bold = style.bold;
    label->alignment = style.alignment;
    label->raycastTarget = false;
    return label;
}

namespace {

AnimationClipRef AlphaClip(const char* name, float from, float to, float seconds) {
    AnimationClip clip(name, WrapMode::Once);
    std::vector<Keyframe<float>> keys{{0, from}};
    // With zero seconds there is a single key, so the clip holds from and ignores to; two keys at
    // time 0 are avoided.
    if (seconds > 0) keys.push_back({seconds, to});
    clip.Track("").FloatProperty("CanvasGroup", "alpha", std::move(keys), Interp::Smooth);
    return clip.Share();
}

// One controller per fade length, shared by every panel that uses it.
AnimatorControllerRef FadeController(bool startOpen, float seconds) {
    static std::map<std::pair<bool, float>, AnimatorControllerRef> cache;
    // A reference into the map: empty on first use of this pair, and filled at the end so later
    // calls return early.
    AnimatorControllerRef& slot = cache[{startOpen, seconds}];
    if (slot) return slot;
    AnimatorController c;
    const char* rest = startOpen ? "Covered" : "Clear";
    c.State(rest).Clip(AlphaClip(rest, startOpen ? 1.0f : 0.0f, startOpen ? 1.0f : 0.0f, 0));
    c.State("Open").Clip(AlphaClip("Open", 1, 0, seconds)).Then("Clear");
    c.State("Close").Clip(AlphaClip("Close", 0, 1, seconds)).Then("Covered");
    // Adds the resting state that is not the default, since Open and Close each lead to one.
    // Starting open, this is Clear at alpha 0; otherwise Covered at 1.
    c.State(startOpen ? "Clear" : "Covered").Clip(AlphaClip("Hold", startOpen ? 0.0f : 1.0f, 0, 0));
    c.DefaultState(rest);
    c.AnyTransition("Open").Trigger("TriOpen");
    c.AnyTransition("Close").Trigger("TriClose");
    slot = c.Share();
    return slot;
}

}  // namespace

GameObject* CreateEffectPanel(World& w, const std::string& name, Transform* parent, bool startOpen,
                              Color color, float fadeSeconds) {
    // Set up in full before its creation step runs, which may start the opening.
    w.BeginBatch();
    RectTransform* rt = CreateUIStretch(w, name, parent);
    GameObject* panel = rt->gameObject();
    auto* image = panel->AddComponent<UIImage>();
    image->color = color;
    // A closing fade keeps taps off the page while it changes; an opening one uncovers a
    // page that is ready, so it lets them through at once.
    image->raycastTarget = !startOpen;
    // Matches the alpha of the controller's default state, so the panel does not jump when the
    // animator takes over.
    panel->AddComponent<CanvasGroup>()->alpha = startOpen ? 1.0f : 0.0f;
    panel->AddComponent<Animator>()->controller = FadeController(startOpen, fadeSeconds);
    auto* effect = panel->AddComponent<RunEffectPanel>();
    effect->startOpen = startOpen;
    // Runs slightly longer than the clip: a fade of 0.5 s gives 0.6 s.
    effect->timeRun = fadeSeconds + 0.1f;
    // Switched off while the batch is still open, so a panel that starts clear is already inactive
    // when its creation step comes.
    if (!startOpen) panel->SetActive(false);
    w.EndBatch();
    return panel;
}

}  // namespace qv

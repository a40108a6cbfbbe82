/*
 * Builds the buttons, dialog shells and animator controllers that the main page's pieces share.
 * Each button is a darker lip that carries the Button component, with a raised face as its child.
 * AddDialog joins a dimmer, a card and the open and close controller under one hidden root, and
 * the clips find the card by its child name. The fixed controllers are created on first use and
 * then shared by every object that plays them.
 */
#include "content/ui/MainPageArt.h"

#include "content/art/UiArt.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/Widgets.h"
#include "game/ui/DeactiveMessageBox.h"

namespace qv::mainui {

namespace {

// The scale track drives the child named "Card", while the empty path means the object with the
// Animator, the dialog's root. So only the card grows or shrinks, but card and dimmer fade
// together. Renaming the card in AddDialog would cut it off from its scale track.
AnimationClipRef CardClip(const char* name, std::vector<Keyframe<Vector3>> scale,
                          std::vector<Keyframe<float>> alpha) {
    AnimationClip clip(name, WrapMode::Once);
    clip.Track("Card").Scale(std::move(scale), Interp::Smooth);
    clip.Track("").FloatProperty("CanvasGroup", "alpha", std::move(alpha), Interp::Smooth);
    return clip.Share();
}

// Open swells the card from 0.55 to 1.06 at 0.2 s and settles at 1 by 0.3 s, with full alpha
// already at 0.15 s, then passes to Shown. Shown is also the default state and holds scale and
// alpha at 1, so a dialog activated without a trigger is fully visible. Close ends with the
// DeactiveBox event.
AnimatorControllerRef DialogController() {
    static const AnimatorControllerRef controller = [] {
        AnimatorController c;
        c.State("Shown").Clip(CardClip("Shown", {{0, {1, 1, 1}}}, {{0, 1}}));
        c.State("Open")
            .Clip(CardClip("Open",
                           {{0, {0.55f, 0.55f, 1}}, {0.2f, {1.06f, 1.06f, 1}}, {0.3f, {1, 1, 1}}},
                           {{0, 0}, {0.15f, 1}}))
            .OnEnter("PlayAudioShow")
            .Then("Shown");
        c.State("Close")
            .Clip(CardClip("Close",
                           {{0, {1, 1, 1}}, {0.08f, {1.05f, 1.05f, 1}}, {0.22f, {0.6f, 0.6f, 1}}},
                           {{0, 1}, {0.22f, 0}}))
            .OnEnd("DeactiveBox");
        c.DefaultState("Shown");
        c.AnyTransition("Open").Trigger("TriOpen");
        // A second TriClose during the closing clip does not restart it, so repeated presses
        // cannot hold the dialog open.
        c.AnyTransition("Close").Trigger("TriClose").CanTransitionToSelf(false);
        return c.Share();
    }();
    return controller;
}

// The track acts on the object that carries the Animator, and a channel without keys is left out
// so that the clip does not overwrite it. The first and last keys should be equal, or the motion
// jumps at each repeat.
AnimatorControllerRef LoopController(const char* name, const ClipTrack& shape) {
    AnimationClip clip(name, WrapMode::Loop);
    auto track = clip.Track("");
    if (!shape.scale.empty()) track.Scale(shape.scale.keys, Interp::Smooth);
    if (!shape.position.empty()) track.Position(shape.position.keys, Interp::Smooth);
    AnimatorController c;
    c.State(name).Clip(clip.Share());
    return c.Share();
}

// The edge of a card, with the card's own corner radius.
std::shared_ptr<Sprite> RimSprite() {
    // The fill is fully transparent and the edge white, so the tint given to the image in
    // AddDialog colours the edge alone.
    static const std::shared_ptr<Sprite> s = art::RoundedPanelSprite(
        {18, {255, 255, 255, 0}, {255, 255, 255, 0}, 3, {255, 255, 255, 255}}, "CardRim");
    return s;
}

}  // namespace

const Palette& Colors() {
    static const Palette palette;
    return palette;
}

// Returns the lip's button; the label starts empty for the caller to fill, and a null label
// pointer is accepted. For a tile 100 high, the face is 94 high and raised by 4, which leaves 7
// units of lip below it. The glyph is then 52 units, set 13 above the face's middle, and the label
// 30 high, set 32 below.
Button* AddTileButton(World& w, const std::string& name, Transform* parent, Vector2 position,
                      Vector2 size, Color color, std::shared_ptr<Sprite> icon, Text** label) {
    // A darker lip under the tile reads as depth.
    UIImage* lip = AddImage(w, name, parent, position, size, board::Panel(),
                            {color.r * 0.6f, color.g * 0.6f, color.b * 0.7f, 1});
    lip->raycastTarget = true;
    auto* button = lip->gameObject()->AddComponent<Button>();
    UIImage* face =
        AddImage(w, "Face", &lip->transform(), {0, 4}, {size.x, size.y - 6}, board::Panel(), color);
    button->targetGraphic = lip;
    const float glyph = size.y * 0.52f;
    AddImage(w, "Icon", &face->transform(), {0, size.y * 0.13f}, {glyph, glyph}, std::move(icon));
    Text* text = AddText(w, "Label", &face->transform(), {0, -size.y * 0.32f},
                         {size.x - 6, size.y * 0.3f}, "", board::Style(15));
    text->bestFit = true;
    text->minSize = 9;
    board::Outline(text, 1.5f);
    if (label) *label = text;
    return button;
}

// With a diameter of 50 the face is 46 wide and raised by 3, so 5 units of lip show below. A null
// icon leaves a plain disc without an "Icon" child. The names "Face" and "Icon" are looked up when
// the recording controls are built, so they must stay as they are.
Button* AddRoundButton(World& w, const std::string& name, Transform* parent, Vector2 position,
                       float diameter, Color color, std::shared_ptr<Sprite> icon) {
    UIImage* lip = AddImage(w, name, parent, position, {diameter, diameter}, board::Disc(),
                            {color.r * 0.6f, color.g * 0.6f, color.b * 0.7f, 1});
    lip->raycastTarget = true;
    auto* button = lip->gameObject()->AddComponent<Button>();
    button->targetGraphic = lip;
    UIImage* face = AddImage(w, "Face", &lip->transform(), {0, 3}, {diameter - 4, diameter - 4},
                             board::Disc(), color);
    if (icon)
        AddImage(w, "Icon", &face->transform(), {0, 0}, {diameter * 0.6f, diameter * 0.6f},
                 std::move(icon));
    return button;
}

Button* AddFullButton(World& w, const std::string& name, Transform* parent, Color color) {
    UIImage* area = AddFullImage(w, name, parent, nullptr, color);
    // The area takes presses even when its colour is fully transparent.
    area->raycastTarget = true;
    auto* button = area->gameObject()->AddComponent<Button>();
    button->targetGraphic = area;
    button->pressedColor = Color::white();  // no flash over the whole screen
    return button;
}

namespace {
constexpr float kDimmerOverhang = 6000;  // layout units beyond the column, both sides together
}  // namespace

Dialog AddDialog(World& w, const std::string& name, Transform* parent, Vector2 cardSize,
                 Color cardColor) {
    Dialog d;
    RectTransform* root = CreateUIStretch(w, name, parent);
    d.root = root->gameObject();
    // Added before the card, so the card draws above it and is first to take the presses on it.
    d.outside = AddFullButton(w, "Dimmer", &root->transform(), Colors().dim);
    // In a landscape window the layout is a column in the middle: the dimmer reaches past
    // it to the window's sides, and a press there is a press outside the card too.
    if (auto* dim = d.outside->gameObject()->GetComponent<RectTransform>())
        dim->sizeDelta = {kDimmerOverhang, 0};
    UIImage* card =
        AddImage(w, "Card", &root->transform(), {0, 0}, cardSize, board::Panel(), cardColor);
    card->raycastTarget = true;  // presses on the card are not presses outside it
    // A thin light rim lifts the card off the dimmed scene.
    AddFullImage(w, "Rim", &card->transform(), RimSprite(), {0.55f, 0.62f, 1, 0.9f});
    d.card = &card->transform();
    d.root->AddComponent<CanvasGroup>();
    auto* animator = d.root->AddComponent<Animator>();
    animator->controller = DialogController();
    animator->updateMode = AnimUpdateMode::UnscaledTime;
    d.root->AddComponent<DeactiveMessageBox>();
    d.root->SetActive(false);
    return d;
}

// The ribbon is centred on the card's top edge, so half of it stands above the card: for a height
// of 400 it sits at y 200 and covers 168 to 232. Pass the same height as was given to AddDialog.
Text* AddCardTitle(World& w, Transform* card, float cardHeight, const std::string& text,
                   Color ribbon) {
    UIImage* band =
        AddImage(w, "TitleRibbon", card, {0, cardHeight * 0.5f}, {300, 64}, board::Pill(), ribbon);
    Text* title =
        AddText(w, "Title", &band->transform(), {0, 2}, {290, 56}, text, board::Style(30));
    title->bestFit = true;
    title->minSize = 14;
    board::Outline(title, 2);
    return title;
}

AnimatorControllerRef PulseController() {
    static const AnimatorControllerRef c = [] {
        ClipTrack shape;
        // Grows by 8 percent and returns within 1.2 s; equal end keys make the loop seamless.
        shape.scale.keys = {{0, {1, 1, 1}}, {0.6f, {1.08f, 1.08f, 1}}, {1.2f, {1, 1, 1}}};
        return LoopController("Pulse", shape);
    }();
    return c;
}

AnimatorControllerRef FloatController() {
    static const AnimatorControllerRef c = [] {
        ClipTrack shape;
        // Only scale is keyed here, 3 percent over 3 s, so the object's position is not touched by
        // the clip.
        shape.scale.keys = {{0, {1, 1, 1}}, {1.5f, {1.03f, 1.03f, 1}}, {3, {1, 1, 1}}};
        return LoopController("Float", shape);
    }();
    return c;
}

}  // namespace qv::mainui

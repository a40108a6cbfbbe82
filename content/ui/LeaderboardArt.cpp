/*
 * Makes the sprites, text styles and small widgets that the score screens are assembled from.
 * Drawn hands a blank image to a painting callback, and Radial builds on it by asking a function
 * for the alpha at each pixel's distance and angle. Every sprite getter keeps its result in a
 * local static, so all users share one. DialogController is shared in the same way, and MakeDialog
 * attaches it together with the group its clips fade and the component that switches the box off.
 */
#include "content/ui/LeaderboardArt.h"

#include <algorithm>
#include <cmath>

#include "content/art/Painter.h"
#include "content/art/UiArt.h"
#include "content/ui/TextOutline.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/Widgets.h"
#include "game/ui/DeactiveMessageBox.h"

namespace qv::board {

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};

template <class Draw>
std::shared_ptr<Sprite> Drawn(int w, int h, const char* name, Draw draw) {
    Image image(w, h);
    art::Painter p(image);
    draw(p, image);
    return art::SpriteFromImage(image, name);
}

// Smoothstep: 0 up to edge0, 1 from edge1, and an S-curve between that passes 0.5 halfway. The
// edges must differ, or the division is by zero.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Alpha from the distance to the centre, for soft round shapes.
template <class Alpha>
std::shared_ptr<Sprite> Radial(int size, const char* name, Alpha alpha) {
    return Drawn(size, size, name, [&](art::Painter&, Image& image) {
        const float c = size * 0.5f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Measured from the pixel's centre and scaled so that 1 is the middle of a side.
                // Corners reach about 1.4, so alpha functions must expect values above 1.
                const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
                const float a =
                    std::clamp(alpha(d, std::atan2(y + 0.5f - c, x + 0.5f - c)), 0.0f, 1.0f);
                image.Set(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255 + 0.5f)});
            }
    });
}

AnimationClipRef DialogClip(const char* name, std::vector<Keyframe<Vector3>> scale,
                            std::vector<Keyframe<float>> alpha) {
    AnimationClip clip(name, WrapMode::Once);
    // The empty path is the box itself, which fades as a whole while only its child Card is
    // scaled.
    clip.Track("Card").Scale(std::move(scale), Interp::Smooth);
    clip.Track("").FloatProperty("CanvasGroup", "alpha", std::move(alpha), Interp::Smooth);
    return clip.Share();
}

}  // namespace

const Palette& Colors() {
    static const Palette palette;
    return palette;
}

std::shared_ptr<Sprite> Panel() {
    static auto s = art::RoundedPanelSprite({18, kWhite}, "BoardPanel");
    return s;
}

std::shared_ptr<Sprite> PanelEdge() {
    static auto s = [] {
        constexpr int r = 18, size = r * 2 + 2;
        Image image(size, size);
        art::Painter p(image);
        p.RoundedRectOutline(Rect(0, 0, size, size), r, 3, kWhite);
        return art::SpriteFromImage(image, "BoardPanelEdge", {r, r, r, r});
    }();
    return s;
}

std::shared_ptr<Sprite> Pill() {
    static auto s = art::RoundedPanelSprite({24, kWhite}, "BoardPill");
    return s;
}

std::shared_ptr<Sprite> Disc() {
    static auto s = art::DiscSprite(128);
    return s;
}

std::shared_ptr<Sprite> Ring() {
    static auto s = Radial(128, "BoardRing", [](float d, float) {
        // One ramp opens the band and the other closes it: at d = 0.82 the first gives 0.5, at 0.9
        // both are full, and from 1.0 on the result is 0.
        return Smooth(0.80f, 0.84f, d) * (1 - Smooth(0.97f, 1.0f, d));
    });
    return s;
}

std::shared_ptr<Sprite> AvatarCutout() {
    static auto s =
        Radial(128, "BoardAvatarCutout", [](float d, float) { return Smooth(0.90f, 0.93f, d); });
    return s;
}

std::shared_ptr<Sprite> Glow() {
    static auto s = Radial(128, "BoardGlow", [](float d, float) {
        const float a = 1 - d;
        // Without the test the square would light the corners again: at d = 1.4, (-0.4) squared is
        // 0.16.
        return a <= 0 ? 0.0f : a * a;
    });
    return s;
}

std::shared_ptr<Sprite> Rays() {
    static auto s = Radial(512, "BoardRays", [](float d, float angle) {
        // Twelve rays, 30 degrees apart. The factor must be a whole number, or the pattern would
        // break where atan2 jumps from pi to -pi.
        const float ray = 0.5f + 0.5f * std::cos(angle * 12);
        return Smooth(0.45f, 0.75f, ray) * (1 - Smooth(0.35f, 1.0f, d)) * 0.9f;
    });
    return s;
}

std::shared_ptr<Sprite> Confetti() {
    static auto s = Drawn(16, 24, "BoardConfetti", [](art::Painter& p, Image&) {
        p.RoundedRect(Rect(1, 1, 14, 22), 3, kWhite);
    });
    return s;
}

std::shared_ptr<Sprite> StarIcon() {
    static auto s = Drawn(128, 128, "BoardStar", [](art::Painter& p, Image&) {
        p.Star({64, 62}, 60, 26, 0, kWhite);
    });
    return s;
}

AnimatorControllerRef DialogController() {
    static AnimatorControllerRef controller = [] {
        AnimatorController c;
        c.State("Shown").Clip(DialogClip("Shown", {{0, {1, 1, 1}}}, {{0, 1}}));
        // Swells past full size to 1.06 at 0.18 s and settles at 0.26, while the fade is done by
        // 0.14.
        c.State("Open")
            .Clip(DialogClip("Open",
                             {{0, {0.6f, 0.6f, 1}}, {0.18f, {1.06f, 1.06f, 1}}, {0.26f, {1, 1, 1}}},
                             {{0, 0}, {0.14f, 1}}))
            .OnEnter("PlayAudioShow")
            .Then("Shown");
        c.State("Close")
            .Clip(DialogClip("Close", {{0, {1, 1, 1}}, {0.18f, {0.7f, 0.7f, 1}}},
                             {{0, 1}, {0.18f, 0}}))
            .OnEnd("DeactiveBox");
        c.DefaultState("Shown");
        // Allowed from any state, so a box can be reopened while it is still closing.
        c.AnyTransition("Open").Trigger("TriOpen");
        c.AnyTransition("Close").Trigger("TriClose");
        return c.Share();
    }();
    return controller;
}

void MakeDialog(GameObject* box) {
    box->AddComponent<CanvasGroup>();
    box->AddComponent<Animator>()->controller = DialogController();
    box->AddComponent<DeactiveMessageBox>();
}

TextStyle Style(int fontSize, Color color, bool bold, TextAnchor alignment) {
    TextStyle s;
    s.fontSize = fontSize;
    s.color = color;
    s.bold = bold;
    s.alignment = alignment;
    return s;
}

void Outline(Text* label, float thickness) {
    if (!label) return;
    // Each call adds another TextOutline, so call it once per label.
    auto* outline = label->gameObject()->AddComponent<TextOutline>();
    outline->thickness = thickness;
    outline->outlineColor = {0.05f, 0.05f, 0.15f, 0.9f};
}

Button* AddButton(World& w, const std::string& name, Transform* parent, Vector2 position,
                  Vector2 size, Color color, const std::string& label, int fontSize) {
    UIImage* image = AddImage(w, name, parent, position, size, Pill(), color);
    image->raycastTarget = true;
    auto* button = image->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    // A darker lip under the button reads as depth.
    Text* text = AddText(w, "Text", &image->transform(), {0, 2}, size, label, Style(fontSize));
    Outline(text, 1.5f);
    return button;
}

// Laid out from the pill's middle. At width 150 the icon's centre is at -51 and the value spans
// -31 to 59, leaving 16 free on the right; width must exceed 60 or the value has no room.
Text* AddCounterPill(World& w, const std::string& name, Transform* parent, Vector2 position,
                     float width, std::shared_ptr<Sprite> icon) {
    UIImage* pill = AddImage(w, name, parent, position, {width, 46}, Pill(), {0, 0, 0, 0.35f});
    AddImage(w, "Icon", &pill->transform(), {-width * 0.5f + 24, 0}, {42, 42}, std::move(icon));
    Text* value = AddText(w, "Value", &pill->transform(), {14, 0}, {width - 60, 40}, "0",
                          Style(24, Color::white(), true, TextAnchor::MiddleRight));
    return value;
}

}  // namespace qv::board

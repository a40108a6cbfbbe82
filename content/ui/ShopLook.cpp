/*
 * Paints the shop's art in code and builds the widgets its pages share. Most pictures are painted
 * on first request and kept as static sprites, while the widget builders create objects under a
 * given parent and hand back the parts a page must fill or wire. The large stage backdrops go
 * another way: PaintStagesAhead starts them on worker threads, and StageTexture collects the
 * finished image or paints it on the spot. The job table between these two has no lock, so call
 * both from the same thread.
 */
#include "content/ui/ShopLook.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <utility>

#include "content/art/Icons.h"
#include "content/art/Painter.h"
#include "content/art/UiArt.h"
#include "content/ui/Icons.h"
#include "content/ui/LeaderboardLook.h"
#include "content/ui/MainPageArt.h"
#include "content/ui/UiBuild.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/Widgets.h"
#include "game/ui/EffectUpScore.h"

namespace qv::shoplook {

namespace {

using art::Painter;
constexpr Color32 kInk(40, 28, 50, 255);
constexpr Color32 kWhite(255, 255, 255, 255);

// Gives draw a painter over a fresh w x h image and turns the result into a sprite. Callers keep
// that sprite in a static, so each painting is done once.
template <class Draw>
std::shared_ptr<Sprite> Drawn(int w, int h, const char* name, Draw draw) {
    Image image(w, h);
    Painter p(image);
    draw(p);
    return art::SpriteFromImage(image, name, {}, true);
}

}  // namespace

const Palette& Colors() {
    static const Palette palette;
    return palette;
}

// Painted back to front. The ink star has radii 62 and 50 and the red one 57 and 46, which leaves
// a dark rim of about 5 pixels at the points and 4 in the notches.
std::shared_ptr<Sprite> SaleBadge() {
    static const std::shared_ptr<Sprite> s = Drawn(128, 128, "SaleBadge", [](Painter& p) {
        const Vector2 c{64, 64};
        p.Star(c, 62, 50, 0, kInk, 14);
        p.Polygon(Painter::StarPoints(c, 57, 46, 0, 14),
                  art::VerticalRamp(8, 120, {205, 30, 40, 255}, {255, 90, 60, 255}));
        p.Circle(c, 40, art::WithAlpha(kWhite, 0.12f));
        // The per-cent sign.
        p.Line({44, 36}, {84, 92}, 14, kInk);
        // White 8 wide over ink 14 wide leaves an outline of 3 on each side.
        p.Line({44, 36}, {84, 92}, 8, kWhite);
        for (Vector2 o : {Vector2{44, 84}, Vector2{84, 44}}) {
            p.Ring(o, 13, 9, kInk);
            p.Ring(o, 11, 5, kWhite);
        }
    });
    return s;
}

// Each part is an ink shape with a smaller coloured one on top, so the order of the calls makes
// the outlines. The body, for example, is inset by 5 on every side, from 100 x 62 to 90 x 52.
std::shared_ptr<Sprite> ChestIcon() {
    static const std::shared_ptr<Sprite> s = Drawn(128, 128, "ChestIcon", [](Painter& p) {
        const Color32 wood(150, 82, 40, 255), woodLight(196, 120, 60, 255);
        const Color32 gold(255, 196, 40, 255), goldLight(255, 236, 140, 255);
        p.Circle({64, 70}, 56, art::WithAlpha({255, 220, 120, 255}, 0.25f));
        p.RoundedRect(Rect(14, 14, 100, 62), 10, kInk);
        p.RoundedRect(Rect(19, 19, 90, 52), 7, art::VerticalRamp(19, 71, wood, woodLight));
        p.RoundedRect(Rect(10, 68, 108, 40), 16, kInk);
        p.RoundedRect(Rect(15, 73, 98, 30), 12,
                      art::VerticalRamp(73, 103, woodLight, {222, 150, 80, 255}));
        // The straps are painted after body and lid so that they cross both. Around x = 30 the ink
        // runs from 23 to 37 and the gold from 26 to 34.
        for (float x : {30.0f, 90.0f}) {
            p.FillRect(Rect(x - 7, 16, 14, 90), kInk);
            p.FillRect(Rect(x - 4, 19, 8, 84), art::VerticalRamp(19, 103, gold, goldLight));
        }
        p.RoundedRect(Rect(50, 52, 28, 32), 6, kInk);
        p.RoundedRect(Rect(54, 56, 20, 24), 4, gold);
        p.Circle({64, 70}, 4, kInk);
        p.Star({104, 108}, 12, 4, 0, goldLight, 4);
        p.Star({22, 112}, 8, 3, 20, kWhite, 4);
    });
    return s;
}

std::shared_ptr<Sprite> PageGradient() {
    static const std::shared_ptr<Sprite> s =
        art::VerticalGradientSprite({20, 22, 64, 255}, {92, 44, 130, 255}, "ShopGradient");
    return s;
}

// A white disc that fades outwards, so the tint given to the picture decides its colour.
std::shared_ptr<Sprite> StageLight() {
    static const std::shared_ptr<Sprite> s = Drawn(128, 128, "StageLight", [](Painter& p) {
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // Distance from the middle, measured at pixel centres, with 1 at the edge of the
                // disc.
                const float d = std::hypot(x + 0.5f - 64, y + 0.5f - 64) / 64.0f;
                // In the corners d exceeds 1. Without the clamp the negative value would turn
                // positive when squared below, and the corners would light up again. Halfway out,
                // 0.5 squared times 255 gives an alpha of 63.
                const float a = std::clamp(1 - d, 0.0f, 1.0f);
                p.image().Set(x, y, {255, 255, 255, static_cast<uint8_t>(a * a * 255)});
            }
    });
    return s;
}

// The gradient is added first and the two glows after it, off centre on opposite sides.
void AddBackdrop(World& w, Transform* canvas) {
    AddFullImage(w, "Backdrop", canvas, PageGradient());
    AddImage(w, "GlowA", canvas, {-170, 240}, {460, 460}, board::Glow(),
             {0.45f, 0.35f, 1.0f, 0.35f});
    AddImage(w, "GlowB", canvas, {190, -250}, {540, 540}, board::Glow(),
             {0.95f, 0.35f, 0.75f, 0.22f});
}

namespace {

// Heights are fractions of the 768-pixel picture, so a spot of 0.5 lies at row 384. This runs on
// worker threads, so it should keep to its own image and touch no shared state.
Image PaintStage(StageHeights heights) {
    const float spotY = heights.spot * 768, floorY = heights.floor * 768;
    {
        Image image(512, 768);
        Painter p(image);
        p.FillRect(Rect(0, 0, 512, 768),
                   art::VerticalRamp(0, 768, {16, 18, 58, 255}, {80, 40, 124, 255}));
        const Vector2 c{256, spotY};
        // Soft rays fanning out from behind the model.
        for (int i = 0; i < 14; ++i) {
            // Fourteen wedges start about 0.449 radians apart and are 0.12 wide, so roughly a
            // quarter of the circle is lit and gaps remain between the rays.
            const float a = (i / 14.0f) * 2 * 3.14159265f;
            const float b = a + 0.12f;
            p.Polygon({c,
                       {c.x + std::cos(a) * 700, c.y + std::sin(a) * 700},
                       {c.x + std::cos(b) * 700, c.y + std::sin(b) * 700}},
                      art::WithAlpha({255, 255, 255, 255}, 0.05f));
        }
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 512; ++x) {
                // An elliptical distance that reaches 1 at 300 pixels sideways or 330 up or down.
                // A pixel 150 to the side has d = 0.5, so the violet is blended at 0.25 * 0.55,
                // about 0.14.
                const float d = std::hypot((x - c.x) / 300.0f, (y - c.y) / 330.0f);
                const float glow = std::clamp(1 - d, 0.0f, 1.0f);
                // A flat ellipse, 210 by 60, that reads as a pool of light on the floor. It fades
                // linearly, not squared like the glow.
                const float floor = std::clamp(
                    1 - std::hypot((x - 256) / 210.0f, (y - floorY) / 60.0f), 0.0f, 1.0f);
                p.Blend(x, y, {150, 120, 255, 255}, glow * glow * 0.55f);
                p.Blend(x, y, {120, 220, 255, 255}, floor * 0.6f);
            }
        // The fixed seed puts the specks in the same places on every run, and the unsigned
        // arithmetic wraps without undefined behaviour.
        uint32_t seed = 17;
        for (int i = 0; i < 40; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // Different bits of the seed feed each value: x is 0 to 511, y is 260 to 759, and the
            // radius below is 1.2, 2.2 or 3.2.
            const Vector2 at{static_cast<float>(seed % 512),
                             260.0f + static_cast<float>((seed >> 10) % 500)};
            p.Circle(at, 1.2f + (seed >> 20) % 3, art::WithAlpha(kWhite, 0.35f));
        }
        return image;
    }
}

// Painted on workers ahead of the pages; taken (and let go) by the page that shows it.
std::map<std::pair<float, float>, std::shared_future<Image>>& StageJobs() {
    // The float keys must match exactly, so a page has to ask with the same heights that
    // PaintStagesAhead used, or its ready image is not found.
    static std::map<std::pair<float, float>, std::shared_future<Image>> jobs;
    return jobs;
}
}  // namespace

void PaintStagesAhead() {
    for (StageHeights h : {kCharactersStage, kMysteryBoxStage}) {
        // Indexing adds an empty future for a new key, and valid() tells it from a job already
        // started. Calling this again before a page has taken its image therefore starts no second
        // painting.
        std::shared_future<Image>& job = StageJobs()[{h.spot, h.floor}];
        // The async policy forces a separate thread; the default one could put the work off until
        // get(). Letting go of the last future of such a job waits for it to finish.
        if (!job.valid()) job = std::async(std::launch::async, PaintStage, h);
    }
}

std::shared_ptr<Texture> StageTexture(StageHeights heights) {
    std::shared_ptr<Texture> texture;
    auto it = StageJobs().find({heights.spot, heights.floor});
    if (it != StageJobs().end()) {
        // Waits here if the worker is still painting. The texture itself is made on the calling
        // thread.
        texture = Texture::FromImage(it->second.get(), true);
        // Frees the large image once it is in the texture. A second request for the same heights
        // finds no job and paints directly.
        StageJobs().erase(it);
    } else {
        texture = Texture::FromImage(PaintStage(heights), true);
    }
    texture->name = "StageBackdrop";
    return texture;
}

GameObject* AddPicture3D(World& w, const std::string& name, Transform* parent, Vector3 at,
                         Vector2 size, std::shared_ptr<Texture> texture, Color tint,
                         bool additive) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform().SetLocalPosition(at);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = std::make_shared<Mesh>(MeshShapes::Quad(size.x, size.y));
    // Each picture gets its own material, so its tint, texture and blend can change without
    // affecting the others.
    auto material = std::make_shared<Material>(ShaderKind::Sprite, tint);
    material->texture = std::move(texture);
    material->SetFloat("_Fog", 0);
    // Additive pictures brighten what lies behind them, and their black areas add nothing.
    if (additive) material->blend = BlendMode::Additive;
    renderer->SetSharedMaterial(material);
    return go;
}

// The bar comes back with its counters and home button for the page to fill and wire; no click
// handler is set here.
TopBar AddTopBar(World& w, Transform* canvas, const art::GameIcons& icons) {
    TopBar bar;
    AddImage(w, "TopShade", canvas, {0, 372}, {480, 80}, board::Panel(), {0, 0, 0.05f, 0.35f});
    bar.home = mainui::AddRoundButton(w, "ButtonHome", canvas, {-194, 362}, 58, Colors().blue,
                                      icons::Home());
    bar.coins = board::AddCounterPill(w, "Coins", canvas, {14, 362}, 176, icons.coin);
    bar.coins->fontSize = 24;
    board::Outline(bar.coins, 1.5f);
    bar.keys = board::AddCounterPill(w, "Keys", canvas, {172, 362}, 116, icons.key);
    bar.keys->fontSize = 24;
    board::Outline(bar.keys, 1.5f);
    return bar;
}

BottomBar AddBottomBar(World& w, Transform* canvas) {
    BottomBar bar;
    const Palette& c = Colors();
    bar.rank = mainui::AddRoundButton(w, "ButtonRank", canvas, {-176, -350}, 76, c.orange,
                                      icons::Trophy());
    bar.play = board::AddButton(w, "ButtonPlay", canvas, {54, -350}, {300, 76}, c.green, "", 36);
    // The button is made with an empty label, which is looked up here so that the page can set its
    // text.
    bar.playLabel = bar.play->gameObject()->GetComponentInChildren<Text>(true);
    AddImage(w, "Glyph", &bar.play->transform(), {-118, 0}, {40, 40}, icons::Play());
    // A lowest alpha of 1 keeps the button from fading while the effect runs.
    bar.play->gameObject()->AddComponent<PulseGraphic>()->minAlpha = 1;
    return bar;
}

Text* AddBestScore(World& w, Transform* parent, Vector2 at) {
    UIImage* pill =
        AddImage(w, "BestScore", parent, at, {190, 40}, board::Pill(), {0, 0, 0, 0.35f});
    AddImage(w, "Trophy", &pill->transform(), {-72, 0}, {34, 34}, icons::Trophy(), Colors().gold);
    Text* best = AddText(w, "TextHighScore", &pill->transform(), {14, 0}, {140, 36}, "0",
                         board::Style(24, Colors().gold, true, TextAnchor::MiddleCenter));
    board::Outline(best, 1.5f);
    // Placed on the text object itself, so code holding the returned Text can reach the effect
    // from it.
    best->gameObject()->AddComponent<EffectUpScore>();
    return best;
}

// The tab comes without a click handler or a caption. Pass label to receive the text, or null if
// it is not needed.
UIImage* AddTab(World& w, Transform* parent, const std::string& name, Vector2 at, Vector2 size,
                Text** label) {
    UIImage* tab = AddImage(w, name, parent, at, size, board::Pill(), board::Colors().tabIdle);
    tab->raycastTarget = true;
    tab->gameObject()->AddComponent<Button>()->targetGraphic = tab;
    Text* text = AddText(w, "Text", &tab->transform(), {0, 1}, {size.x - 16, size.y - 8}, "",
                         board::Style(22));
    text->bestFit = true;
    text->minSize = 10;
    board::Outline(text, 1.5f);
    if (label) *label = text;
    return tab;
}

// A non-null label chooses the two-line layout with a caption above the cost; null gives the cost
// alone, larger and centred in height. price is written in both cases and must not be null.
Button* AddPriceButton(World& w, Transform* parent, const std::string& name, Vector2 at,
                       Vector2 size, const std::shared_ptr<Sprite>& coin, Text** price,
                       Text** label) {
    const Palette& c = Colors();
    UIImage* lip = AddImage(w, name, parent, at, size, board::Pill(),
                            {c.green.r * 0.55f, c.green.g * 0.55f, c.green.b * 0.6f, 1});
    lip->raycastTarget = true;
    auto* button = lip->gameObject()->AddComponent<Button>();
    button->targetGraphic = lip;
    // The face is 5 shorter than the darker lip and raised by 3. At a height of 50 the lip spans
    // -25 to 25 and the face -19.5 to 25.5, so a strip of 5.5 shows below as the button's edge.
    UIImage* face = AddImage(w, "Face", &lip->transform(), {0, 3}, {size.x, size.y - 5},
                             board::Pill(), c.green);
    Transform* f = &face->transform();
    const bool twoLines = label != nullptr;
    if (twoLines) {
        Text* top = AddText(w, "TextBuy", f, {0, size.y * 0.2f}, {size.x - 16, size.y * 0.4f}, "",
                            board::Style(15));
        top->bestFit = true;
        top->minSize = 9;
        board::Outline(top, 1.2f);
        *label = top;
    }
    // For a 120 x 50 button with two lines, the icon is 20 wide and y is -8.5. The coin then spans
    // x from -50 to -30 and the cost from -26 to 50, which leaves margins of 10 at the sides and a
    // gap of 4 between them.
    const float y = twoLines ? -size.y * 0.17f : 0;
    const float iconSize = twoLines ? size.y * 0.4f : size.y * 0.55f;
    AddImage(w, "Coin", f, {-size.x * 0.5f + iconSize * 0.5f + 10, y}, {iconSize, iconSize}, coin);
    Text* value =
        AddText(w, "TextCost", f, {iconSize * 0.5f + 2, y}, {size.x - iconSize - 24, size.y * 0.5f},
                "0", board::Style(twoLines ? 19 : 24));
    value->bestFit = true;
    value->minSize = 10;
    board::Outline(value, 1.5f);
    *price = value;
    return button;
}

}  // namespace qv::shoplook

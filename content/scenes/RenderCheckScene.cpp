// "RenderCheck": a lit, fogged, bending street, a particle burst, the sky and a
// UI panel with every language, a filled bar, a slider and a button. It exists
// to look at the renderer and to test its pixels.
#include <memory>

#include "content/scenes/Scenes.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/Widgets.h"

namespace qv {

namespace {

// Makes a new material at each call, so callers create one per colour and share it among many
// boxes.
std::shared_ptr<Material> Lit(Color c) { return std::make_shared<Material>(ShaderKind::Lit, c); }

// The callers' numbers treat the mesh as a unit box centred on its origin: scale is the size, and
// a box of height h stands on the ground at y = h / 2. Mesh and material are shared, not copied,
// so changing either affects every box that uses it.
void AddBox(World& w, const std::shared_ptr<Mesh>& box, const std::shared_ptr<Material>& m,
            Vector3 pos, Vector3 scale, const char* name = "Box") {
    GameObject* go = w.CreateObject(name);
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = box;
    r->SetSharedMaterial(m);
}

void BuildStreet(World& w) {
    auto box = std::make_shared<Mesh>(MeshShapes::Box());
    auto road = Lit({0.36f, 0.37f, 0.40f});
    auto line = Lit({0.95f, 0.85f, 0.3f});
    auto grass = Lit({0.35f, 0.62f, 0.3f});
    const Color houseColors[] = {{0.93f, 0.45f, 0.35f}, {0.35f, 0.62f, 0.9f}, {0.96f, 0.78f, 0.36f},
                                 {0.6f, 0.45f, 0.8f},   {0.4f, 0.78f, 0.7f}};
    std::shared_ptr<Material> houses[5];
    for (int i = 0; i < 5; ++i) houses[i] = Lit(houseColors[i]);
    auto roof = Lit({0.55f, 0.25f, 0.2f});
    auto train = Lit({0.85f, 0.2f, 0.2f});

    // Short pieces: the world bend moves vertices, so long boxes would shear.
    for (int z = -20; z < 240; z += 8) {
        // Each piece is 8 long and centred at z + 4, so it meets the next without a gap: the first
        // covers -20 to -12, the last 236 to 244. The road's top lies at y = 0 and the grass 0.1
        // lower, touching it at x = 8 and x = -8.
        AddBox(w, box, road, {0, -0.5f, z + 4.0f}, {16, 1, 8}, "Road");
        AddBox(w, box, grass, {-20, -0.6f, z + 4.0f}, {24, 1, 8}, "GrassL");
        AddBox(w, box, grass, {20, -0.6f, z + 4.0f}, {24, 1, 8}, "GrassR");
    }
    // Dashes 3 long at every 6 units leave gaps of 3. Their top is at 0.045, just above the road,
    // so the two surfaces do not flicker against each other.
    for (int z = 0; z < 220; z += 6) {
        AddBox(w, box, line, {-2.5f, 0.02f, float(z)}, {0.25f, 0.05f, 3}, "Line");
        AddBox(w, box, line, {2.5f, 0.02f, float(z)}, {0.25f, 0.05f, 3}, "Line");
    }
    for (int i = 0; i < 36; ++i) {
        float z = i * 6.5f;
        // Varies the heights without random numbers, so that the picture is the same each time.
        // The term i * 7 % 5 runs 0, 2, 4, 1, 3 and repeats, giving heights of 5, 9, 13, 7 and 11.
        float h = 5 + (i * 7 % 5) * 2.0f;
        for (int side = -1; side <= 1; side += 2) {
            // The right side is shifted by two colours, so houses facing each other differ: for i
            // = 0 the left takes colour 0 and the right colour 2.
            AddBox(w, box, houses[(i + (side > 0 ? 2 : 0)) % 5], {side * 13.0f, h * 0.5f, z}, {6, h, 5}, "House");
            // The roof's centre is half its 0.8 thickness above the wall, so it rests exactly on
            // top; it overhangs by 0.2 on each side.
            AddBox(w, box, roof, {side * 13.0f, h + 0.4f, z}, {6.4f, 0.8f, 5.4f}, "Roof");
        }
    }
    // Takes the three lanes in turn, at x = -5, 0 and 5, with z going from 25 to 175 in steps of
    // 30. Each lane thus gets two trains, 90 apart.
    for (int i = 0; i < 6; ++i) AddBox(w, box, train, {(i % 3 - 1) * 5.0f, 1.6f, 25.0f + i * 30}, {3, 3.2f, 12}, "Train");
}

void BuildCameraAndSky(World& w) {
    GameObject* cam = w.CreateObject("MainCamera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 7, -9});
    cam->transform().SetLocalEulerAngles({16, 0, 0});
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = 60;
    c->farClipPlane = 400;
    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetLocalEulerAngles({50, -35, 0});
    sun->AddComponent<Light>();

    // Fog and curve are references into the shared render settings, so these writes take effect in
    // place and are not tied to an object of this scene.
    Fog& fog = RenderSettings::fog();
    fog.enabled = true;
    fog.color = {0.78f, 0.86f, 0.95f, 1};
    fog.start = 35;
    // The street runs on to z = 244, well beyond the fog's end as seen from the camera at z = -9,
    // so its far edge is not seen.
    fog.end = 150;
    CurvedWorld& curve = RenderSettings::curve();
    curve.enabled = true;
    curve.bendX = 1.5f;
    curve.bendY = -1.2f;
    curve.biasX = 10;
    curve.biasY = 10;
    auto sky = std::make_shared<Material>(ShaderKind::Skybox);
    sky->SetColor("_SkyColor", {0.25f, 0.5f, 0.9f, 1});
    sky->SetColor("_HorizonColor", {0.8f, 0.88f, 0.98f, 1});
    sky->SetFloat("_Rotation", 20);
    RenderSettings::SetSkybox(sky);
}

void BuildBurst(World& w) {
    GameObject* go = w.CreateObject("Burst");
    go->transform().SetLocalPosition({0, 3, 12});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->duration = 1;
    // The longest lifetimes exceed the one-second loop, so some particles of one burst are still
    // in flight when the next begins and the effect never goes blank.
    ps->startLifetime = {0.8f, 1.4f};
    ps->startSpeed = {4, 8};
    ps->startSize = {0.3f, 0.7f};
    ps->startColor = {Color{1, 0.85f, 0.2f, 1}, Color{1, 0.4f, 0.1f, 1}};
    ps->gravityModifier = 0.6f;
    ps->bursts.push_back({0, 60});
    ps->shape.type = ParticleShapeType::Sphere;
    ps->shape.radius = 0.3f;
    go->AddComponent<ParticleRenderer>();
    // Started last, when the settings and the renderer are in place.
    ps->Play();
}

void BuildPanel(World& w) {
    GameObject* canvas = CreateCanvas(w, "Canvas");
    RectTransform* panel = CreateUIRect(w, "Panel", &canvas->transform(), {0, 240}, {440, 316});
    panel->gameObject()->AddComponent<UIImage>()->color = {0.08f, 0.1f, 0.2f, 0.78f};
    // The lines mix colour names with hex colours, and Latin, Cyrillic, Arabic, Japanese, Korean
    // and Chinese writing, so one look covers tag parsing, glyph fallback and right-to-left text.
    const char* lines[] = {
        "English: <color=yellow>Quorvane</color> runs!",
        "Русский: Беги по <color=lime>улице</color>",
        "Français: Cours dans la <color=orange>rue</color>",
        "Deutsch: Lauf die <color=#66CCFF>Straße</color>",
        "Español: ¡Corre por la <color=green>calle</color>!",
        "Português: Corra pela <color=red>rua</color>",
        "العربية: اركض في <color=yellow>الشارع</color>",
        "日本語：<color=orange>通り</color>を走ろう",
        "한국어: <color=lime>거리</color>를 달려라",
        "中文：在<color=#FF88CC>街道</color>上奔跑",
        "Tiếng Việt: Chạy trên <color=yellow>phố</color>",
    };
    // The count must match the number of lines. Row centres go from 140 down to -140 in steps of
    // 28, which fits the panel's height of 316; a further row would need a taller panel.
    for (int i = 0; i < 11; ++i) {
        RectTransform* rt = CreateUIRect(w, "Lang" + std::to_string(i), &panel->gameObject()->transform(),
                                         {0, 140 - i * 28.0f}, {420, 27});
        auto* t = rt->gameObject()->AddComponent<Text>();
        t->text = lines[i];
        t->fontSize = 19;
        t->alignment = TextAnchor::MiddleLeft;
        t->raycastTarget = false;
    }
    RectTransform* barBack = CreateUIRect(w, "BarBack", &canvas->transform(), {0, -230}, {360, 36});
    barBack->gameObject()->AddComponent<UIImage>()->color = {0.1f, 0.1f, 0.15f, 0.85f};
    RectTransform* bar = CreateUIRect(w, "Fill", &barBack->gameObject()->transform(), {0, 0}, {352, 28});
    auto* fill = bar->gameObject()->AddComponent<UIImage>();
    fill->color = {0.3f, 0.85f, 0.35f, 1};
    fill->type = UIImage::Type::Filled;
    fill->fillMethod = UIImage::FillMethod::Horizontal;
    // A fixed, partial value makes the cut edge testable: 0.6 of the 352 width is about 211 units.
    fill->fillAmount = 0.6f;

    RectTransform* slider = CreateUIRect(w, "Slider", &canvas->transform(), {0, -290}, {320, 24});
    slider->gameObject()->AddComponent<UIImage>()->color = {0.2f, 0.2f, 0.3f, 0.9f};
    RectTransform* sfill = CreateUIStretch(w, "SliderFill", &slider->gameObject()->transform());
    sfill->gameObject()->AddComponent<UIImage>()->color = {0.35f, 0.6f, 1, 1};
    RectTransform* handle = CreateUIRect(w, "Handle", &slider->gameObject()->transform(), {0, 0}, {30, 40});
    handle->gameObject()->AddComponent<UIImage>()->color = Color::white();
    auto* s = slider->gameObject()->AddComponent<Slider>();
    s->fillRect = sfill;
    s->handleRect = handle;
    // Set after the fill and handle are linked, so the slider has both parts when it takes its
    // value; no change callback is raised.
    s->SetValueWithoutNotify(0.45f);

    RectTransform* button = CreateUIRect(w, "Button", &canvas->transform(), {0, -355}, {200, 60});
    auto* img = button->gameObject()->AddComponent<UIImage>();
    img->color = {1, 0.6f, 0.15f, 1};
    auto* b = button->gameObject()->AddComponent<Button>();
    b->targetGraphic = img;
    RectTransform* label = CreateUIStretch(w, "Label", &button->gameObject()->transform());
    auto* lt = label->gameObject()->AddComponent<Text>();
    lt->text = "PLAY";
    lt->fontSize = 34;
    lt->bold = true;
    // The label covers the whole button, so it must let pointer hits through to the button's
    // image.
    lt->raycastTarget = false;
}

}  // namespace

// Only stores the builder under its name; the objects are made when the scene is loaded. The
// lambda captures nothing, so each load builds everything afresh.
void RegisterRenderCheckScene() {
    World::RegisterScene("RenderCheck", [](World& w) {
        BuildCameraAndSky(w);
        BuildStreet(w);
        BuildBurst(w);
        BuildPanel(w);
    });
}

}  // namespace qv

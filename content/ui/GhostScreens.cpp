// The ghost race's screens: its panel in the run layer where the score to beat
// sits, the labels over the ghost and its crash, the crash post on the street,
// and the result card above every page (the run's own result pages follow it).
#include "content/scenes/MainSceneContext.h"
#include "content/ui/LeaderboardArt.h"
#include "content/ui/MainPageArt.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/UiBuild.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/ghost/GhostFetch.h"
#include "game/ghost/GhostRace.h"
#include "game/ghost/GhostRecorder.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

Transform* Under(Component* c) {
    return &c->transform();
}

// The text starts empty. Best fit lets a long name or number shrink, down to size 9, so that it
// stays inside its box.
Text* Label(World& w, const std::string& name, Transform* parent, Vector2 at, Vector2 size,
            int fontSize, Color color, TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = AddText(w, name, parent, at, size, "", board::Style(fontSize, color, true, align));
    t->bestFit = true;
    t->minSize = 9;
    board::Outline(t, 1.5f);
    return t;
}

// Builds under the run layer and leaves its pieces in the fields of GhostRace, which is how the
// race reaches them later. The panel and the two loose labels end up switched off, so a run
// without a ghost shows none of them.
void BuildGhostPanel(MainPageBuild& b, GhostRace& race, Transform* play) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    UIImage* panel =
        AddImage(w, "PanelGhost", play, {-138, 292}, {196, 60}, board::Pill(), c.glass);
    // Offsets from here on are measured from the panel, so moving the panel carries the dot and
    // the four texts along. The upper line sits at y 12 and the lower at -12.
    AddImage(w, "GhostDot", Under(panel), {-78, 12}, {18, 18}, board::Disc(),
             {0.55f, 0.8f, 1, 0.9f});
    race.textGhostName = Label(w, "TextGhostName", Under(panel), {-6, 12}, {124, 22}, 15, c.cream,
                               TextAnchor::MiddleLeft);
    race.textGapScore = Label(w, "TextGapScore", Under(panel), {62, 12}, {60, 20}, 14, c.gold,
                              TextAnchor::MiddleRight);
    race.textGapState = Label(w, "TextGapState", Under(panel), {-44, -12}, {84, 24}, 15, c.green,
                              TextAnchor::MiddleLeft);
    race.textGapMetres = Label(w, "TextGapMetres", Under(panel), {40, -12}, {100, 28}, 24, c.green,
                               TextAnchor::MiddleRight);
    // Switching off the panel hides its children too, so one SetActive on panelGhost brings back
    // the whole panel.
    panel->gameObject()->SetActive(false);
    race.panelGhost = panel->gameObject();

    // These two labels hang on the run layer, not on the panel, so they can be moved and switched
    // independently of it. The zero position is only a starting value.
    race.labelGhostName =
        Label(w, "LabelGhostName", play, {0, 0}, {200, 28}, 18, {0.75f, 0.9f, 1, 1});
    race.labelGhostName->gameObject()->SetActive(false);
    race.labelCrash = Label(w, "LabelGhostCrash", play, {0, 0}, {260, 30}, 18, c.red);
    race.labelCrash->gameObject()->SetActive(false);
}

// A red and white post where the ghost fell, no collider: the street runs through it.
void BuildCrashMarker(MainPageBuild& b, GhostRace& race) {
    World& w = b.w;
    // Parented to the main game's container, so the post goes on and off with it and its position
    // is relative to it.
    GameObject* post = w.CreateObject("GhostCrashMarker", &b.ctx.mainGame.container->transform());
    auto glow = std::make_shared<Material>(ShaderKind::Unlit, Color{1, 0.25f, 0.2f, 0.6f});
    // Without alpha blending the 0.6 in the colour would not let the ground show through the ring.
    glow->blend = BlendMode::Alpha;
    // Bands one unit high are centred at 0.5, 1.5 and 2.5, so they stack without gaps from 0 to 3.
    // The odd index is white, giving red, white, red from the ground up.
    for (int i = 0; i < 3; ++i) {
        GameObject* band = w.CreateObject("Band", &post->transform());
        band->transform().SetLocalPosition({0, 0.5f + i * 1.0f, 0});
        auto* draw = band->AddComponent<MeshRenderer>();
        draw->mesh = std::make_shared<Mesh>(MeshShapes::Box({0.25f, 1.0f, 0.25f}));
        auto m = std::make_shared<Material>(
            ShaderKind::Lit, i % 2 ? Color{1, 1, 1, 1} : Color{0.92f, 0.2f, 0.18f, 1});
        draw->SetSharedMaterial(m);
    }
    GameObject* ring = w.CreateObject("Ring", &post->transform());
    // A slab 0.04 thick centred at 0.03 spans 0.01 to 0.05, which keeps its faces off the plane at
    // the post's foot, where they could flicker against the ground.
    ring->transform().SetLocalPosition({0, 0.03f, 0});
    auto* draw = ring->AddComponent<MeshRenderer>();
    draw->mesh = std::make_shared<Mesh>(MeshShapes::Box({2.2f, 0.04f, 2.2f}));
    draw->SetSharedMaterial(glow);
    post->SetActive(false);
    race.crashMarker = post;
}

void BuildGhostResult(MainPageBuild& b, GhostRace& race) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    // The overlay is preferred because it lies above the pages. Without one, the card falls back
    // to the dialogs layer.
    Transform* above = b.ctx.overlay ? &b.ctx.overlay->transform() : b.dialogs;
    RectTransform* root = CreateUIStretch(w, "GhostResultBox", above);
    // Created before the card, so it is drawn behind it and darkens what lies below.
    AddFullImage(w, "Dim", Under(root), nullptr, c.dim);
    // Keep the name "Card": the dialog animation set up by MakeDialog pops the box's child of that
    // name.
    UIImage* card = AddImage(w, "Card", Under(root), {0, 40}, {420, 360}, board::Panel(), c.card);
    AddImage(w, "Rays", Under(card), {0, 130}, {380, 260}, board::Rays(), {1, 0.92f, 0.55f, 0.35f});
    race.resultTitle =
        AddText(w, "TextTitle", Under(card), {0, 118}, {400, 84}, "", board::Style(58, c.green));
    race.resultTitle->bestFit = true;
    race.resultTitle->minSize = 24;
    board::Outline(race.resultTitle, 4);
    race.resultLine =
        AddText(w, "TextLine", Under(card), {0, 44}, {390, 60}, "", board::Style(22, c.gold, true));
    race.resultLine->bestFit = true;
    race.resultLine->minSize = 12;
    board::Outline(race.resultLine, 2);
    // The first pass makes the player's row at y -22, the second the ghost's at -72. Rows 42 high
    // and 50 apart leave a gap of 8. The pill is created before its text so that the text lies on
    // top, and the same index picks which field of the race receives the text.
    for (int i = 0; i < 2; ++i) {
        const float y = -22.0f - i * 50.0f;
        AddImage(w, i ? "RowGhost" : "RowPlayer", Under(card), {0, y}, {380, 42}, board::Pill(),
                 i ? Color{0.55f, 0.8f, 1, 0.25f} : c.cardRow);
        Text* row = AddText(w, i ? "TextGhost" : "TextPlayer", Under(card), {0, y}, {350, 36}, "",
                            board::Style(20, c.cream, true));
        row->bestFit = true;
        row->minSize = 10;
        (i ? race.resultGhost : race.resultPlayer) = row;
    }
    Button* okay =
        board::AddButton(w, "ButtonGhostOkay", Under(card), {0, -136}, {220, 68}, c.green, "", 30);
    // The button is made with an empty label, so its text is looked up here for the race to fill.
    // Passing true includes inactive objects in the search.
    race.resultOkay = okay->gameObject()->GetComponentInChildren<Text>(true);
    board::Outline(race.resultOkay, 2);
    OnClick(okay, &race, &GhostRace::ButtonOkayClick);
    board::MakeDialog(root->gameObject());
    // Switched off last, once the dialog parts are attached. The race keeps the root, not the
    // card, so the dimming goes on and off with the card.
    root->gameObject()->SetActive(false);
    race.resultBox = root->gameObject();
}

}  // namespace

// Adds the ghost components first, then builds the screens that fill their fields. The panel
// depends on the run layer being there, while the crash post and the result card are built either
// way, so without that layer the panel fields stay unset.
void BuildGhostScreens(MainPageBuild& b) {
    // Beside the street, after it: each frame reads where the street has just moved to.
    GameObject* holder = b.ctx.mainGame.camera;
    holder->AddComponent<GhostRecorder>();
    auto* race = holder->AddComponent<GhostRace>();
    if (GameObject* play = b.page.containUIPlay.get())
        BuildGhostPanel(b, *race, &play->transform());
    BuildCrashMarker(b, *race);
    BuildGhostResult(b, *race);
    // Fetching lives above the pages: "Race this run" is pressed on the board page.
    GameObject* fetchHolder = b.w.CreateObject("GhostFetch");
    // On an object of its own, so switching off the game camera does not stop a fetch started from
    // another page.
    auto* fetch = fetchHolder->AddComponent<GhostFetch>();
    // The notice needs the overlay. Without it textNotice stays unset and the fetch component
    // exists with no label to write to.
    if (b.ctx.overlay) {
        Text* notice = Label(b.w, "TextGhostNotice", &b.ctx.overlay->transform(), {0, -300},
                             {440, 40}, 22, mainui::Colors().cream);
        notice->gameObject()->SetActive(false);
        fetch->textNotice = notice;
    }
}

}  // namespace qv

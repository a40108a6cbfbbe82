/*
 * Puts the mystery-box page together: it sets up the camera, adds PageOpenMysteryBox to the camera
 * object, and fills that component's fields with the models from boxmodels and with the labels
 * built on the canvas. After that the page component drives everything, starting from the taps it
 * gets through TapScene. The texts are built empty and wait for it to fill them.
 */
#include "content/ui/MysteryBoxPage.h"

#include "content/scenes/MainSceneContext.h"
#include "content/ui/LeaderboardLook.h"
#include "content/ui/MainPageArt.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/MysteryBoxModels.h"
#include "content/ui/ShopCatalogue.h"
#include "content/ui/ShopLook.h"
#include "content/ui/UiBuild.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/Widgets.h"
#include "game/ui/PageOpenMysteryBox.h"

namespace qv {

namespace {

using shoplook::Colors;

Transform* T(GameObject* o) {
    return &o->transform();
}
Transform* T(Component* c) {
    return &c->transform();
}

void SetUpCamera(GameObject* camera) {
    camera->transform().SetLocalPosition({0, 1.1f, -5.6f});
    camera->transform().SetLocalEulerAngles({6, 0, 0});
    if (auto* c = camera->GetComponent<Camera>()) {
        c->fieldOfView = 42;
        c->bend = false;
        c->backgroundColor = {0.06f, 0.05f, 0.16f, 1};
    }
}

}  // namespace

// Returns null before anything is changed when the camera, container or canvas is absent, so a
// page is not left half built. Otherwise the caller gets the new page component.
PageOpenMysteryBox* BuildMysteryBoxPage(MainSceneContext& ctx) {
    World& w = ctx.world;
    GameObject* camera = ctx.openBox.camera;
    GameObject* container = ctx.openBox.container;
    Transform* canvas = ctx.openBox.canvas ? T(ctx.openBox.canvas) : nullptr;
    if (!camera || !container || !canvas) return nullptr;
    SetUpCamera(camera);
    auto* page = camera->AddComponent<PageOpenMysteryBox>();

    shoplook::AddPicture3D(w, "Backdrop", T(container), {0, 1.2f, 8}, {10.5f, 15.5f},
                           shoplook::StageTexture(shoplook::kMysteryBoxStage), {1, 0.9f, 0.8f, 1});
    // The chest, the aura and the burst are templates and are not placed in the container here.
    // The holder below is a real child of it.
    page->mysteryBox = boxmodels::BuildChest(w);
    page->effectAura = boxmodels::BuildAura(w);
    page->effectExplosion = boxmodels::BuildBurst(w);
    page->containItemBonus = boxmodels::BuildRewardHolder(w, T(container), {0, 0.75f, 0});
    for (GameObject* display : boxmodels::BuildRewardDisplays(w, CurrentShopCatalogue()))
        page->listItemBonus.emplace_back(display);

    // Every press on the page is a tap on the box; the labels let it through.
    Button* tap = mainui::AddFullButton(w, "TapScene", canvas);
    OnClick(tap, page, &PageOpenMysteryBox::TapScene);

    // Keys and coins on the top bar, the boxes still to open beside them.
    AddImage(w, "TopShade", canvas, {0, 372}, {480, 80}, board::Panel(), {0, 0, 0.05f, 0.35f});
    // The three pills cover -210 to -90, -58 to 118 and 130 to 230 across the screen. The gap
    // between coins and keys is just 12 units, so a wider pill needs the others moved.
    page->textBox =
        board::AddCounterPill(w, "Boxes", canvas, {-150, 362}, 120, shoplook::ChestIcon());
    page->textCoin = board::AddCounterPill(w, "Coins", canvas, {30, 362}, 176, ctx.icons.coin);
    page->textKey = board::AddCounterPill(w, "Keys", canvas, {180, 362}, 100, ctx.icons.key);
    // The list holds copies of the Refs, but they point to the page's own labels, so the changes
    // reach those.
    for (const Ref<Text>& label : {page->textBox, page->textCoin, page->textKey}) {
        label->fontSize = 24;
        board::Outline(label.get(), 1.5f);
    }

    // What the box gave, under it.
    Text* title = AddText(w, "TextTitleItem", canvas, {0, -190}, {440, 60}, "",
                          board::Style(38, Colors().gold));
    // A long name shrinks from size 38 to fit the box, down to 14 at the smallest.
    title->bestFit = true;
    title->minSize = 14;
    board::Outline(title, 2.5f);
    page->textTitleItem = title;
    Text* note = AddText(w, "TextNoteItem", canvas, {0, -248}, {400, 56}, "",
                         board::Style(20, Colors().cream, false));
    note->bestFit = true;
    note->minSize = 11;
    board::Outline(note, 1.2f);
    page->textNoteItem = note;

    RectTransform* prompt = CreateUIRect(w, "Prompt", canvas, {0, -330}, {360, 70});
    // Sits on the parent of the band and the text, not on either of them.
    prompt->gameObject()->AddComponent<PulseGraphic>();
    AddImage(w, "Band", T(prompt), {0, 0}, {340, 62}, board::Pill(), {0, 0, 0, 0.4f});
    Text* status = AddText(w, "TextStatus", T(prompt), {0, 2}, {330, 58}, "", board::Style(32));
    status->bestFit = true;
    status->minSize = 14;
    board::Outline(status, 2);
    page->textStatus = status;
    return page;
}

}  // namespace qv

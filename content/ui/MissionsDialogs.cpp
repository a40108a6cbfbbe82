/*
 * Builds the mission and challenge dialogs, the two run panels and the reward pop-up, and hands
 * them to the code that uses them. EnsureMissionsContent is the way in: it puts both controllers
 * on the main page's camera object, the pieces on its canvas, and the results into PageMainGame,
 * when there is one, and for the panels also into Modules. The dialogs share one frame, which Wire
 * connects to the controller of each. All the pieces start switched off.
 */
#include "content/ui/MissionsDialogs.h"

#include "content/scenes/MainSceneContext.h"
#include "content/ui/Icons.h"
#include "content/ui/LeaderboardArt.h"
#include "content/ui/MissionsLook.h"
#include "engine/core/World.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/Widgets.h"
#include "game/state/Modules.h"
#include "game/ui/ChallengeController.h"
#include "game/ui/MissionsController.h"
#include "game/ui/PageMainGame.h"

namespace qv {

namespace {

using board::Style;

// Short forms, so that a component or an object can equally be named as the parent of a new piece.
Transform* T(Component* c) {
    return &c->transform();
}
Transform* T(GameObject* o) {
    return &o->transform();
}

// Plain pointers that serve during building. Wire copies what a controller needs into its fields,
// and the struct is dropped when the builder returns.
struct DialogParts {
    GameObject* box;
    Transform* card;
    Text *title, *info, *note, *noContent, *applyText;
    UIImage* applyImage;
    GameObject* content;
    Button *close, *apply;
};

// The frame both dialogs share: dimmed screen, card, title, close button, info and
// note texts, the record view, the "nothing today" text and the Apply/Cancel button.
DialogParts BuildDialogFrame(World& w, Transform* parent, const std::string& name, Color accent) {
    const board::Palette& c = board::Colors();
    DialogParts d{};
    RectTransform* box = CreateUIStretch(w, name, parent);
    d.box = box->gameObject();
    UIImage* dim = AddFullImage(w, "Dim", T(box), nullptr, {0, 0, 0, 0.6f});
    dim->raycastTarget = true;  // the page under the dialog takes no taps
    // Everything below is placed from the centre of this card. With a height of 520 its top edge
    // is at 260, so the banner at 236, 64 high, runs from 204 to 268 and sticks out 8 units above
    // the card.
    UIImage* card = AddImage(w, "Card", T(box), {0, 10}, {420, 520}, board::Panel(),
                             {c.card.r, c.card.g, c.card.b, 1});
    d.card = T(card);
    AddImage(w, "Edge", d.card, {0, 0}, {420, 520}, board::PanelEdge(), accent);
    UIImage* banner = AddImage(w, "Banner", d.card, {0, 236}, {300, 64}, board::Pill(), accent);
    d.title = AddText(w, "TextTitle", T(banner), {0, 2}, {280, 50}, "", Style(30));
    d.title->bestFit = true;
    board::Outline(d.title, 2);
    d.close = board::AddButton(w, "ButtonClose", d.card, {182, 226}, {52, 52},
                               {0.85f, 0.25f, 0.3f, 1}, "", 24);
    AddImage(w, "Icon", T(d.close), {0, 0}, {34, 34}, icons::Close());
    d.info = AddText(w, "TextInfo", d.card, {0, 170}, {380, 40}, "", Style(24, c.gold, false));
    RectTransform* content = CreateUIRect(w, "Content", d.card, {0, 60}, {380, 150});
    d.content = content->gameObject();
    AddImage(w, "Well", T(content), {0, 0}, {380, 150}, board::Panel(), {0, 0, 0, 0.28f});
    // Sits where the content view sits, but hangs on the card and not on the content, so it can be
    // shown while the content is switched off.
    d.noContent = AddText(w, "TextNoContent", d.card, {0, 60}, {380, 60}, "", Style(28, c.silver));
    d.note = AddText(w, "TextNote", d.card, {0, -88}, {370, 130}, "",
                     Style(17, {0.88f, 0.9f, 1, 1}, false));
    d.apply =
        board::AddButton(w, "ButtonApplyCancel", d.card, {0, -210}, {260, 66}, c.play, "", 28);
    // The image is on the button's own object and the label on a child. Both are kept because the
    // controller gets them together with the two colours for Apply and Cancel.
    d.applyImage = d.apply->gameObject()->GetComponent<UIImage>();
    d.applyText = d.apply->gameObject()->GetComponentInChildren<Text>(true);
    board::MakeDialog(d.box);
    d.box->SetActive(false);
    return d;
}

// Works for any controller that has these field names and the two click methods, so the two
// dialogs need no common base class here. It must run after the controller is added and the frame
// is built, since it copies pointers from both.
template <class C>
void Wire(C* controller, const DialogParts& d) {
    controller->messageBox = d.box;
    controller->parentContent = d.content;
    controller->imageButApplyCancel = d.applyImage;
    controller->textTitle = d.title;
    controller->textInfo = d.info;
    controller->textNote = d.note;
    controller->textNoContent = d.noContent;
    controller->textApplyCancel = d.applyText;
    // The same colour the frame gave the button, so a new dialog already looks like its Apply
    // state.
    controller->colorApply = board::Colors().play;
    controller->colorCancel = {0.90f, 0.32f, 0.25f, 1};
    // The listener holds a Ref and tests it at the press, so a press that finds the controller
    // gone does nothing. A plain pointer would be left dangling.
    d.close->onClick.AddListener([ref = Ref<C>(controller)] {
        if (ref) ref->ButtonCloseClick();
    });
    d.apply->onClick.AddListener([ref = Ref<C>(controller)] {
        if (ref) ref->ButtonApplyCancelClick();
    });
}

// Fills the shared frame with an exchange: what is required on the left at -110, an arrow in the
// middle, what it gives on the right at 110. The icons have no sprite and the amounts read "x0"
// until something sets them through the controller's fields.
MissionsController* BuildMissionsDialog(World& w, Transform* parent, GameObject* owner) {
    DialogParts d = BuildDialogFrame(w, parent, "MissionsBox", {0.20f, 0.62f, 0.95f, 1});
    auto* controller = owner->AddComponent<MissionsController>();
    Wire(controller, d);
    Transform* content = T(d.content);
    AddImage(w, "Disc", content, {-110, 8}, {110, 110}, board::Disc(), {1, 1, 1, 0.12f});
    controller->iconRequire = AddImage(w, "IconRequire", content, {-110, 8}, {90, 90}, nullptr);
    controller->numRequire =
        AddText(w, "NumRequire", content, {-110, -52}, {120, 36}, "x0", Style(26));
    AddText(w, "Arrow", content, {0, 8}, {60, 60}, "\u279C", Style(44, board::Colors().gold));
    AddImage(w, "Disc", content, {110, 8}, {110, 110}, board::Disc(), {1, 0.85f, 0.3f, 0.18f});
    controller->iconResult = AddImage(w, "IconResult", content, {110, 8}, {90, 90}, nullptr);
    controller->numResult = AddText(w, "NumResult", content, {110, -52}, {120, 36}, "x0",
                                    Style(26, board::Colors().gold));
    for (Text* t : {controller->numRequire.get(), controller->numResult.get()})
        board::Outline(t, 1.5f);
    return controller;
}

ChallengeController* BuildChallengeDialog(World& w, Transform* parent, GameObject* owner) {
    DialogParts d = BuildDialogFrame(w, parent, "ChallengeBox", {0.85f, 0.35f, 0.85f, 1});
    auto* controller = owner->AddComponent<ChallengeController>();
    Wire(controller, d);
    Text* word = AddText(w, "TextValueText", T(d.content), {0, 0}, {360, 110}, "",
                         Style(64, board::Colors().gold));
    // Lets a long word shrink from size 64 to fit the box of 360 by 110, but not below 24.
    word->bestFit = true;
    word->minSize = 24;
    board::Outline(word, 3);
    controller->textValueText = word;
    return controller;
}

// The mission count under the HUD: icon and "run/total".
GameObject* BuildMissionsPanel(World& w, Transform* parent) {
    UIImage* panel = AddImage(w, "PanelMissions", parent, {-150, 250}, {150, 56}, board::Pill(),
                              {0, 0, 0, 0.45f});
    AddImage(w, "IconMissions", T(panel), {-46, 0}, {46, 46}, nullptr);
    // A holder and the text inside it carry the same name and size, so the count is two levels
    // below the panel and not a direct child.
    RectTransform* holder = CreateUIRect(w, "TextMissions", T(panel), {22, 0}, {90, 44});
    Text* count = AddText(w, "TextMissions", T(holder), {0, 0}, {90, 44}, "0/0", Style(26));
    board::Outline(count, 1.5f);
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

// The challenge word in the run: one tile per letter, lit as it is collected.
GameObject* BuildChallengePanel(World& w, Transform* parent) {
    UIImage* panel =
        AddImage(w, "PanelChallenge", parent, {0, 180}, {360, 64}, board::Pill(), {1, 1, 1, 0.85f});
    RectTransform* content = CreateUIRect(w, "Content", T(panel), {0, 0}, {340, 56});
    auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 2;
    row->childAlignment = TextAnchor::MiddleCenter;
    // One empty tile is made here. Tiles that keep this width of 38 with the spacing of 2 fit the
    // 340 wide row up to eight letters: 8 * 38 + 7 * 2 = 318.
    Text* letter =
        AddText(w, "Text", T(content), {0, 0}, {38, 52}, "", Style(40, {0, 0.157f, 0.275f, 1}));
    board::Outline(letter, 1.5f);
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

// The reward pop-up: its second child holds the icon, the amount and the title.
GameObject* BuildBonusPanel(World& w, Transform* parent) {
    RectTransform* panel = CreateUIRect(w, "PanelBonus", parent, {0, 40}, {300, 300});
    // The glow has to be made before Content, because Content is expected to be the second child
    // of the panel.
    AddImage(w, "Glow", T(panel), {0, 0}, {340, 340}, board::Glow(), {1, 0.8f, 0.3f, 0.6f});
    RectTransform* content = CreateUIRect(w, "Content", T(panel), {0, 0}, {300, 300});
    AddImage(w, "Icon", T(content), {0, 30}, {140, 140}, nullptr);
    Text* amount =
        AddText(w, "Amount", T(content), {0, -70}, {280, 60}, "", Style(48, board::Colors().gold));
    board::Outline(amount, 3);
    Text* title = AddText(w, "Title", T(content), {0, 120}, {300, 44}, "", Style(30));
    board::Outline(title, 2);
    // RewardPopup sets its age back to zero when enabled and switches the object off when its time
    // is up. Switching the panel on is therefore enough to play it again from the start.
    panel->gameObject()->AddComponent<RewardPopup>();
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

}  // namespace

// Does nothing without the camera object or the canvas. It can be called again: the controller
// check guards both dialogs together, and the panels are checked one by one.
void EnsureMissionsContent(MainSceneContext& ctx) {
    GameObject* owner = ctx.mainGame.camera;
    GameObject* canvasObj = ctx.mainGame.canvas;
    if (!owner || !canvasObj) return;
    World& w = ctx.world;
    Transform* canvas = T(canvasObj);
    auto* page = owner->GetComponent<PageMainGame>();
    // Each piece is made only where the main page's own builder has not made it.
    auto missing = [](Ref<GameObject>* pageField, const Ref<GameObject>& shared) {
        // A piece counts as missing when neither the page nor Modules has it. Without a
        // PageMainGame the field pointer is null and Modules alone decides.
        return !(pageField && *pageField) && !shared;
    };
    if (!owner->GetComponent<MissionsController>()) {
        MissionsController* missions = BuildMissionsDialog(w, canvas, owner);
        ChallengeController* challenge = BuildChallengeDialog(w, canvas, owner);
        if (page) {
            page->missionsBox = missions->messageBox;
            page->challengeBox = challenge->messageBox;
        }
    }
    // Ties a panel's two homes to its builder. The members are a pointer and a reference, so the
    // loop writes to the real fields even though it sees each Piece as const.
    struct Piece {
        Ref<GameObject>* pageField;
        Ref<GameObject>& shared;
        GameObject* (*build)(World&, Transform*);
    };
    for (const Piece& piece :
         {Piece{page ? &page->panelMissions : nullptr, Modules::panelMissions, BuildMissionsPanel},
          Piece{page ? &page->panelChallenge : nullptr, Modules::panelChallenge,
                BuildChallengePanel},
          Piece{page ? &page->panelBonus : nullptr, Modules::panelBonus, BuildBonusPanel}}) {
        if (!missing(piece.pageField, piece.shared)) continue;
        GameObject* built = piece.build(w, canvas);
        if (piece.pageField) *piece.pageField = built;
        piece.shared = built;
    }
}

}  // namespace qv

// The main page's invitation and share boxes.
#include "content/scenes/MainSceneContext.h"
#include "content/social/SocialContent.h"
#include "content/ui/Icons.h"
#include "content/ui/MainPageArt.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/UiBuild.h"
#include "engine/core/World.h"
#include "game/online/MessageInviteFB.h"
#include "game/online/MessageShareFB.h"

namespace qv {

namespace {

// Both boxes share one layout: a ribbon title, a large glyph, the note and one button.
template <class Box>
Box* BuildBox(MainPageBuild& b, const std::string& name, Color ribbon, Color glyph,
              std::shared_ptr<Sprite> icon, void (Box::*action)(), GameObject** root) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    const float height = 380;
    mainui::Dialog d = mainui::AddDialog(w, name, b.dialogs, {380, height}, c.card);
    // The box component lives on the dialog's root. Its title, note and button caption are created
    // empty here and handed to it as fields, so the layout holds no wording.
    auto* box = d.root->AddComponent<Box>();
    box->textTitle = mainui::AddCardTitle(w, d.card, height, "", ribbon);
    // For a height of 380 the button's centre is at y = 184, so it overhangs the card's top edge,
    // at 190, by 20 units.
    OnClick(mainui::AddRoundButton(w, "ButtonClose", d.card, {166, height * 0.5f - 6}, 52, c.red,
                                   icons::Close()),
            box, &Box::ButtonCloseClick);
    AddImage(w, "Glow", d.card, {0, 84}, {150, 150}, board::Glow(), {1, 1, 1, 0.35f});
    AddImage(w, "Icon", d.card, {0, 84}, {96, 96}, std::move(icon), glyph);
    Text* note = AddText(w, "TextNote", d.card, {0, -26}, {330, 110}, "",
                         board::Style(21, Color::white(), false));
    // The note may shrink to size 11, so longer wording still fits the fixed box.
    note->bestFit = true;
    note->minSize = 11;
    note->richText = true;
    box->textNote = note;
    Button* button =
        board::AddButton(w, "ButtonAction", d.card, {0, -128}, {230, 66}, c.green, "", 28);
    // AddButton returns just the button, so its caption is fetched from the children.
    box->textButton = button->gameObject()->GetComponentInChildren<Text>(true);
    // The action is a member function of the same Box type, so the compiler rejects a handler that
    // belongs to the other box.
    OnClick(button, box, action);
    *root = d.root;
    return box;
}

}  // namespace

void BuildSocialDialogs(MainPageBuild& b) {
    const mainui::Palette& c = mainui::Colors();
    GameObject* invite = nullptr;
    GameObject* share = nullptr;
    BuildBox<MessageInviteFB>(b, "InviteFBBox", c.orange, c.gold, icons::Invite(),
                              &MessageInviteFB::ButtonInviteClick, &invite);
    BuildBox<MessageShareFB>(b, "ShareFBBox", c.blue, c.teal, icons::Share(),
                             &MessageShareFB::ButtonShareClick, &share);
    // The page receives the dialog roots, not the components, and opens the boxes through these
    // two fields.
    b.page.inviteFBBox = invite;
    b.page.shareFBBox = share;
}

}  // namespace qv

// The social network's log-in and friend-choice dialogs, drawn in the game's style.
#include "content/scenes/MainSceneContext.h"
#include "content/social/SocialAvatars.h"
#include "content/social/SocialContent.h"
#include "content/social/SocialDialogsView.h"
#include "content/ui/MainPageArt.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/UiBuild.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFactory.h"
#include "game/online/PageSteps.h"

namespace qv {

namespace {

// Dark text for the light surfaces: the input fields and the gold friend-code pill.
constexpr Color kInk{0.10f, 0.12f, 0.30f, 1};
constexpr Color kLabel{0.70f, 0.78f, 1.0f, 1};

// Shortens the many calls that need a component's transform as a parent. The component must not be
// null.
Transform* T(Component* c) {
    return &c->transform();
}

// A modal panel: a dimmer that swallows presses and a card.
Transform* AddPanel(World& w, const std::string& name, Transform* parent, Vector2 size,
                    GameObject** root) {
    const mainui::Palette& c = mainui::Colors();
    RectTransform* rt = CreateUIStretch(w, name, parent);
    AddFullImage(w, "Dimmer", T(rt), nullptr, c.dim)->raycastTarget = true;
    UIImage* card = AddImage(w, "Card", T(rt), {0, 0}, size, board::Panel(), c.card);
    // The card takes presses too, so a tap between its controls stops at the card.
    card->raycastTarget = true;
    AddFullImage(w, "Rim", T(card), board::PanelEdge(), {0.55f, 0.62f, 1, 0.9f});
    *root = rt->gameObject();
    // Contents are parented to the card, while the caller keeps the root: showing or hiding the
    // root switches dimmer, card and contents together.
    return T(card);
}

// Long text may shrink to size 10 to stay inside its box, so the messages set later by the view
// need no layout change.
Text* AddLabel(World& w, Transform* card, Vector2 at, Vector2 size, const std::string& text,
               int fontSize = 16, Color color = kLabel) {
    Text* label = AddText(w, "Label", card, at, size, text, board::Style(fontSize, color));
    label->bestFit = true;
    label->minSize = 10;
    return label;
}

// Builds a one-line field whose pill is both the background and the press target. The typed text
// and the hint share one inner rectangle, inset by 16 units at each side: a field 370 wide leaves
// 338 for text.
InputField* AddInput(World& w, const std::string& name, Transform* card, Vector2 at, Vector2 size,
                     const std::string& hint, int limit) {
    UIImage* back = AddImage(w, name, card, at, size, board::Pill(), {0.96f, 0.97f, 1, 1});
    back->raycastTarget = true;
    auto* input = back->gameObject()->AddComponent<InputField>();
    input->targetGraphic = back;
    input->characterLimit = limit;
    const Vector2 inner{size.x - 32, size.y - 8};
    Text* text = AddText(w, "Text", T(back), {0, 0}, inner, "",
                         board::Style(20, kInk, false, TextAnchor::MiddleLeft));
    text->wrap = false;
    Text* placeholder =
        AddText(w, "Placeholder", T(back), {0, 0}, inner, hint,
                board::Style(18, {0.55f, 0.58f, 0.70f, 1}, false, TextAnchor::MiddleLeft));
    placeholder->wrap = false;
    // The field needs both text components to show its state, so they are handed over after they
    // have been created.
    input->textComponent = text;
    input->placeholder = placeholder;
    return input;
}

// Builds the log-in card and stores in the view each widget it reads or changes later. Positions
// are measured from the card's centre with y upwards: a height of 580 reaches from 290 to -290,
// and the bottom buttons end at -274.
void BuildLoginPanel(World& w, Transform* canvas, SocialDialogsView* view) {
    const mainui::Palette& c = mainui::Colors();
    const float height = 580;
    GameObject* root = nullptr;
    Transform* card = AddPanel(w, "SocialLogin", canvas, {430, height}, &root);
    view->loginPanel = root;
    mainui::AddCardTitle(w, card, height, "LOG IN", c.blue);
    AddLabel(w, card, {0, 222}, {380, 44},
             "Log in to see your friends' scores, invite them and share.", 17, Color::white());
    AddLabel(w, card, {-118, 180}, {150, 26}, "FIRST NAME");
    view->nameInput = AddInput(w, "NameInput", card, {0, 146}, {370, 52}, "Your first name", 32);
    AddLabel(w, card, {-126, 104}, {134, 26}, "PICTURE");
    AddImage(w, "PreviewBack", card, {0, 34}, {118, 118}, board::Disc(), c.gold);
    // It has no sprite yet; the view supplies one whenever a picture is set, at the latest when
    // log-in is first asked for.
    view->preview = AddImage(w, "Preview", card, {0, 34}, {104, 104}, nullptr);
    // Painted in the card's colour over the square preview, so that its corners blend into the
    // card and the picture looks round.
    AddImage(w, "PreviewRing", card, {0, 34}, {112, 112}, board::AvatarCutout(), c.card);
    for (int i = 0; i < social::kAvatarCount; ++i) {
        // The six frames are centred on the card, at x = -175, -105 and so on up to 175. The outer
        // ones end at 207, inside the half width of 215; a seventh at 245 would not fit, so a
        // larger avatar count needs new spacing.
        const Vector2 at{-175.0f + 70.0f * i, -68};
        UIImage* frame = AddImage(w, "AvatarFrame", card, at, {64, 64}, board::Disc());
        // The order of the frames must match the avatar indices, because ChooseAvatar highlights a
        // frame by its position in this list.
        view->avatarFrames.push_back(frame);
        Image picture = social::AvatarImage(i);
        UIImage* face = AddImage(
            w, "Avatar", T(frame), {0, 0}, {54, 54},
            Sprite::Create(Texture::FromImage(picture), Rect(0, 0, 128, 128), {0.5f, 0.5f}));
        face->raycastTarget = true;
        auto* button = face->gameObject()->AddComponent<Button>();
        button->targetGraphic = face;
        // The listener tests this reference first, so a press does nothing once the view is gone.
        Ref<SocialDialogsView> ref(view);
        button->onClick.AddListener([ref, i] {
            if (ref) {
                // The sound is played here and not in ChooseAvatar, which AskLogin also calls when
                // nobody has pressed anything.
                page::ButtonSound();
                ref->ChooseAvatar(i);
            }
        });
        AddImage(w, "Cutout", T(frame), {0, 0}, {56, 56}, board::AvatarCutout(), c.card);
    }
    AddLabel(w, card, {0, -116}, {380, 22}, "or a PNG picture of your own (at most 256 KB):", 14);
    view->fileInput =
        AddInput(w, "FileInput", card, {-56, -152}, {258, 46}, "/path/to/picture.png", 240);
    OnClick(board::AddButton(w, "ButtonUseFile", card, {138, -152}, {110, 46}, c.purple, "USE", 20),
            view, &SocialDialogsView::UsePictureFile);
    // Starts blank; the view writes hints, errors and confirmations into it.
    view->loginMessage = AddLabel(w, card, {0, -192}, {390, 26}, "", 15);
    OnClick(board::AddButton(w, "ButtonCancel", card, {-100, -244}, {170, 60}, c.red, "CANCEL", 24),
            view, &SocialDialogsView::CancelLogin);
    OnClick(board::AddButton(w, "ButtonLogin", card, {100, -244}, {170, 60}, c.green, "LOG IN", 24),
            view, &SocialDialogsView::ConfirmLogin);
}

// Builds the model that the view clones for each friend. The view looks up the children "Name" and
// "Check" by these names and expects the Button on the row itself; after a rename the texts would
// silently stay empty.
GameObject* BuildFriendRow(World& w) {
    GameObject* row = w.CreateTemplate("FriendRow");
    row->SetLayer(Layers::UI());
    auto* rt = row->AddComponent<RectTransform>();
    rt->sizeDelta = {360, 46};
    auto* back = row->AddComponent<UIImage>();
    back->sprite = board::Pill();
    back->type = UIImage::Type::Sliced;
    back->raycastTarget = true;
    row->AddComponent<Button>()->targetGraphic = back;
    // Gives the scrolling column a fixed height for each row, whatever the length of the name.
    row->AddComponent<LayoutElement>()->preferredHeight = 46;
    Text* name = AddText(w, "Name", T(rt), {-20, 0}, {280, 40}, "",
                         board::Style(20, Color::white(), true, TextAnchor::MiddleLeft));
    name->wrap = false;
    AddText(w, "Check", T(rt), {150, 0}, {40, 40}, "", board::Style(24));
    return row;
}

// Builds the friend-choice card. Title, message and own code are left empty, since PickFriends
// fills them anew from each request.
void BuildPickPanel(World& w, Transform* canvas, SocialDialogsView* view) {
    const mainui::Palette& c = mainui::Colors();
    const float height = 620;
    GameObject* root = nullptr;
    Transform* card = AddPanel(w, "SocialFriends", canvas, {430, height}, &root);
    view->pickPanel = root;
    view->pickTitle = mainui::AddCardTitle(w, card, height, "", c.orange);
    view->pickMessage = AddLabel(w, card, {0, 240}, {390, 40}, "", 17, Color::white());
    AddLabel(w, card, {0, 204}, {390, 24}, "YOUR FRIEND CODE", 15);
    UIImage* pill = AddImage(w, "CodePill", card, {0, 168}, {240, 50}, board::Pill(), c.gold);
    view->ownCode = AddText(w, "Code", T(pill), {0, 1}, {230, 46}, "", board::Style(28, kInk));
    AddLabel(w, card, {0, 128}, {390, 22}, "Give it to a friend, or type theirs:", 14);
    view->codeInput = AddInput(w, "CodeInput", card, {-56, 92}, {258, 48}, "Friend code", 16);
    OnClick(board::AddButton(w, "ButtonAdd", card, {138, 92}, {110, 48}, c.blue, "ADD", 22), view,
            &SocialDialogsView::AddFriendByCode);
    AddLabel(w, card, {0, 52}, {390, 22}, "Friends to invite (tap to choose):", 14);

    // The list covers y = 38 down to -206, between the line of text above it, which ends at 41,
    // and the buttons, which begin at -234.
    RectTransform* area = CreateUIRect(w, "FriendArea", card, {0, -84}, {380, 244});
    ScrollColumn list = AddScrollColumn(w, area, 6, {10, 10, 8, 8}, {0, 0, 0, 0.25f});
    // Stretches the cloned rows to the width of the column.
    list.column->childForceExpandWidth = true;
    RectTransform* content = list.content;
    // Rows go under the scrolled content and not under the fixed area, so that they move with the
    // list.
    view->friendList = content->gameObject();
    view->friendRow = BuildFriendRow(w);

    OnClick(board::AddButton(w, "ButtonClose", card, {-100, -264}, {170, 60}, c.red, "CLOSE", 24),
            view, &SocialDialogsView::CancelPick);
    OnClick(board::AddButton(w, "ButtonSend", card, {100, -264}, {170, 60}, c.green, "SEND", 24),
            view, &SocialDialogsView::SendInvites);
}

}  // namespace

// The view sits on the canvas and not on a panel, so it stays active while both panels are hidden.
// It is added first because the two builders write into its fields.
SocialDialogsView* BuildSocialDialogsView(MainSceneContext& ctx) {
    World& w = ctx.world;
    GameObject* canvas = CreateCanvas(w, "CanvasSocial", 400);
    auto* view = canvas->AddComponent<SocialDialogsView>();
    BuildLoginPanel(w, T(view), view);
    BuildPickPanel(w, T(view), view);
    // Both panels start hidden; AskLogin and PickFriends show them on request.
    view->loginPanel->SetActive(false);
    view->pickPanel->SetActive(false);
    return view;
}

}  // namespace qv

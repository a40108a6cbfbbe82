// The race's dialogs on the main page: the find box of the online button, the
// room browser with its race board, and the room dialog.
#include "content/scenes/MainSceneContext.h"
#include "content/ui/Icons.h"
#include "content/ui/LeaderboardLook.h"
#include "content/ui/LeaderboardPage.h"
#include "content/ui/MainPageArt.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/UiBuild.h"
#include "engine/core/World.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/Widgets.h"
#include "game/ghost/GhostChoice.h"
#include "game/race/MessageFindOpponent.h"
#include "game/race/MessageNetwork.h"
#include "game/race/MessageRoom.h"
#include "game/state/TextLoading.h"
#include "game/ui/ButtonStatus.h"

namespace qv {

namespace {

Transform* T(Component* c) {
    return &c->transform();
}

// Hands the new label back through the label reference, so a caller can store it straight in a
// component's field, as in find->textButtonBot. The label starts empty, and best fit lets a long
// string shrink towards size 11 instead of spilling over the button.
Button* LabelButton(World& w, const std::string& name, Transform* parent, Vector2 at, Vector2 size,
                    Color color, Ref<Text>& label, int fontSize = 24) {
    Button* button = board::AddButton(w, name, parent, at, size, color, "", fontSize);
    Text* text = button->gameObject()->GetComponentInChildren<Text>(true);
    text->bestFit = true;
    text->minSize = 11;
    board::Outline(text, 1.5f);
    label = text;
    return button;
}

// A button whose look follows ButtonStatus (the room dialog's kick and start).
void AddStatusLook(Button* button) {
    // Needs a finished button: the background image, its colour and the label are read from it
    // here, so this has to follow LabelButton.
    auto* look = button->gameObject()->AddComponent<ButtonStatus>();
    look->myBackground = button->gameObject()->GetComponent<UIImage>();
    look->myText = button->gameObject()->GetComponentInChildren<Text>(true);
    // The enabled look is whatever colour the button was built with, so kick stays red and start
    // stays green while both share the grey disabled look.
    look->enableColorBackground = look->myBackground->color;
    look->disableColorBackground = {0.35f, 0.36f, 0.45f, 0.9f};
}

// A round avatar in a gold ring.
UIImage* AddAvatar(World& w, const std::string& name, Transform* parent, Vector2 at, float size,
                   const std::shared_ptr<Sprite>& avatarNull) {
    // Three layers share one centre, and later ones draw over earlier ones. For size 116 the disc
    // is 116, the avatar 110 and the ring 120, which leaves a white edge of 3 units that the ring
    // partly covers. The avatar layer is the one returned, since that is the picture to swap.
    AddImage(w, name + "Back", parent, at, {size, size}, board::Disc(), Color::white());
    UIImage* avatar = AddImage(w, name, parent, at, {size - 6, size - 6}, avatarNull);
    AddImage(w, name + "Rim", parent, at, {size + 4, size + 4}, board::Ring(),
             mainui::Colors().gold);
    return avatar;
}

// Below the search: a ghost to race now, one's own best or the world's best run.
void BuildGhostChoice(MainPageBuild& b, Transform* card, MessageFindOpponent& find) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    // The choice sits on the same object as the MessageFindOpponent and keeps a pointer back to
    // it, so both live and die with the dialog root.
    auto* choice = find.gameObject()->AddComponent<GhostChoice>();
    choice->findBox = &find;
    AddImage(w, "GhostLine", card, {0, -222}, {360, 3}, board::Pill(), {1, 1, 1, 0.25f});
    OnClick(LabelButton(w, "ButtonBeatBest", card, {-96, -256}, {180, 52}, c.orange,
                        choice->textBeatBest, 20),
            choice, &GhostChoice::ButtonBeatBest);
    OnClick(LabelButton(w, "ButtonRaceTop", card, {96, -256}, {180, 52}, c.teal,
                        choice->textRaceTop, 20),
            choice, &GhostChoice::ButtonRaceTop);
    // Centred under the right-hand button. With a height of 22 at y -288 it ends at -299, one unit
    // inside the lower edge of the 600-high card, so there is no room for a taller note without a
    // taller card.
    Text* note = AddText(w, "TextGhostNote", card, {96, -288}, {190, 22}, "",
                         board::Style(15, c.cream, false));
    note->bestFit = true;
    note->minSize = 9;
    choice->textNote = note;
}

// Puts a MessageFindOpponent on the dialog root and fills its fields as the widgets are made.
// Positions count from the card's centre, so the 600-high card runs from y 300 down to -300; only
// the title and the close button follow a change of height, the rest are fixed numbers.
void BuildFindBox(MainPageBuild& b) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    const float height = 600;
    mainui::Dialog d = mainui::AddDialog(w, "FindOpponentsBox", b.dialogs, {420, height}, c.card);
    auto* find = d.root->AddComponent<MessageFindOpponent>();
    find->textTitle = mainui::AddCardTitle(w, d.card, height, "", c.purple);
    OnClick(mainui::AddRoundButton(w, "ButtonClose", d.card, {186, height * 0.5f - 6}, 56, c.red,
                                   icons::Close()),
            find, &MessageFindOpponent::ButtonCloseBox);

    find->myAvatar = AddAvatar(w, "MyAvatar", d.card, {-110, 84}, 116, b.ctx.icons.avatarNull);
    find->enemyAvatar = AddAvatar(w, "EnemyAvatar", d.card, {110, 84}, 116, b.ctx.icons.avatarNull);
    Text* vs = AddText(w, "TextVS", d.card, {0, 84}, {80, 60}, "VS", board::Style(40, c.gold));
    board::Outline(vs, 2.5f);

    // The ring is 140 wide around the opponent's 120-wide rim, and it is an object of its own so
    // it can be hidden without touching the avatar.
    UIImage* spinner =
        AddImage(w, "IconLoading", d.card, {110, 84}, {140, 140}, board::Ring(), c.gold);
    // Three quarters of a ring, so its turn shows.
    spinner->type = UIImage::Type::Filled;
    spinner->fillMethod = UIImage::FillMethod::Radial360;
    spinner->fillAmount = 0.75f;
    // At 200 degrees a second one full turn takes 1.8 seconds.
    spinner->gameObject()->AddComponent<SpinGraphic>()->degreesPerSecond = -200;
    find->iconLoading = spinner->gameObject();
    Text* number =
        AddText(w, "NumLoading", d.card, {0, -40}, {160, 120}, "3", board::Style(96, c.gold));
    board::Outline(number, 4);
    // The count is stored as an object to show or hide, while the waiting line at the same spot is
    // stored as a Text so its words can be set.
    find->numLoading = number->gameObject();
    Text* waiting = AddText(w, "TextWaiting", d.card, {0, -40}, {380, 40}, "",
                            board::Style(22, c.cream, false));
    waiting->bestFit = true;
    waiting->minSize = 11;
    find->textWaiting = waiting;

    Button* bot = LabelButton(w, "ButtonRaceBot", d.card, {0, -110}, {260, 60}, c.green,
                              find->textButtonBot, 26);
    OnClick(bot, find, &MessageFindOpponent::ButtonRaceBot);
    // Hidden from the start. Its label and click handler are wired before this, so showing the
    // stored object is enough to make the button usable.
    bot->gameObject()->SetActive(false);
    find->buttonRaceBot = bot->gameObject();
    Button* rooms = LabelButton(w, "ButtonRooms", d.card, {0, -180}, {200, 52}, c.blue,
                                find->textButtonRooms, 22);
    OnClick(rooms, find, &MessageFindOpponent::ButtonRooms);
    find->buttonRooms = rooms->gameObject();
    BuildGhostChoice(b, d.card, *find);
    // BuildRaceDialogs looks the component up through this entry, and BuildRoomManager passes it
    // on to the room controller, so it must be set before either runs.
    b.page.findOpponentsBox = d.root;
}

// One row of the room list: the room's name and its head count; a press joins it.
void BuildRoomRow(World& w, Transform* list) {
    const mainui::Palette& c = mainui::Colors();
    UIImage* row = AddImage(w, "Item", list, {0, 0}, {380, 48}, board::Panel(), c.cardRow);
    // The press is taken by the row's own image, which has to accept the pointer for the Button on
    // it to react.
    row->raycastTarget = true;
    // The list's column controls the height of its children, so the height has to be stated here;
    // the 48 in the image's size would not hold by itself.
    row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 48;
    row->gameObject()->AddComponent<Button>()->targetGraphic = row;
    // No label field or click handler is set here, unlike the buttons that go through OnClick. The
    // row just carries a ButtonRoom above children called Icon, Name and Member.
    row->gameObject()->AddComponent<ButtonRoom>();
    AddImage(w, "Icon", T(row), {-164, 0}, {34, 34}, icons::People());
    Text* name = AddText(w, "Name", T(row), {-20, 0}, {240, 40}, "",
                         board::Style(20, Color::white(), true, TextAnchor::MiddleLeft));
    name->bestFit = true;
    name->minSize = 10;
    // Without wrapping, a long room name shrinks towards size 10 on one line instead of breaking
    // into a second line that the 48-high row has no space for.
    name->wrap = false;
    AddText(w, "Member", T(row), {150, 0}, {70, 40}, "", board::Style(20, c.gold));
}

// Builds the field as a pill with two texts on it. The hint's text is handed back through
// placeholderLabel and starts empty, so its wording has to be set later by whoever holds that
// reference.
InputField* AddInput(World& w, const std::string& name, Transform* parent, Vector2 at,
                     Ref<Text>& placeholderLabel) {
    const mainui::Palette& c = mainui::Colors();
    UIImage* back = AddImage(w, name, parent, at, {250, 50}, board::Pill(), {1, 1, 1, 0.95f});
    back->raycastTarget = true;
    auto* input = back->gameObject()->AddComponent<InputField>();
    input->targetGraphic = back;
    // Typed text stops at 20 characters; with wrapping off it also stays on one line.
    input->characterLimit = 20;
    Text* text = AddText(w, "Text", T(back), {0, 0}, {220, 42}, "",
                         board::Style(22, c.ink, true, TextAnchor::MiddleLeft));
    text->wrap = false;
    Text* placeholder =
        AddText(w, "Placeholder", T(back), {0, 0}, {220, 42}, "",
                board::Style(20, {0.45f, 0.47f, 0.6f, 1}, false, TextAnchor::MiddleLeft));
    // Both texts have the same rectangle and left alignment, so the hint stands exactly where the
    // typed name will appear.
    input->textComponent = text;
    input->placeholder = placeholder;
    placeholderLabel = placeholder;
    return input;
}

// Builds two panels in the same card, one for rooms and one for the race board, with two tab
// buttons above them. MessageNetwork receives both panels as objects, and the tab presses go to
// its ButtonNetwork and ButtonRanking.
void BuildNetworkBox(MainPageBuild& b) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    const float height = 680;
    mainui::Dialog d = mainui::AddDialog(w, "NetworkBox", b.dialogs, {452, height}, c.card);
    auto* net = d.root->AddComponent<MessageNetwork>();
    net->textTitle = mainui::AddCardTitle(w, d.card, height, "", c.blue);
    OnClick(mainui::AddRoundButton(w, "ButtonClose", d.card, {202, height * 0.5f - 6}, 56, c.red,
                                   icons::Close()),
            net, &MessageNetwork::ButtonCloseBox);
    OnClick(LabelButton(w, "TabRooms", d.card, {-100, 264}, {180, 48}, c.purple, net->textTabRooms),
            net, &MessageNetwork::ButtonNetwork);
    OnClick(
        LabelButton(w, "TabRanking", d.card, {100, 264}, {180, 48}, c.orange, net->textTabRanking),
        net, &MessageNetwork::ButtonRanking);

    // Rooms: the two names, make or join, and the list of open rooms.
    RectTransform* rooms = CreateUIStretch(w, "PanelNetwork", d.card);
    net->panelNetwork = rooms->gameObject();
    net->inputNamePlay =
        AddInput(w, "InputNamePlay", T(rooms), {-72, 196}, net->textPlaceholderPlay);
    net->inputNameRoom =
        AddInput(w, "InputNameRoom", T(rooms), {-72, 136}, net->textPlaceholderRoom);
    OnClick(LabelButton(w, "ButtonJoinRandom", T(rooms), {140, 196}, {136, 50}, c.teal,
                        net->textButRandom),
            net, &MessageNetwork::ButtonJoinRandom);
    OnClick(LabelButton(w, "ButtonCreateRoom", T(rooms), {140, 136}, {136, 50}, c.green,
                        net->textButCreate),
            net, &MessageNetwork::ButtonCreateRoom);
    UIImage* frame = AddImage(w, "ListFrame", T(rooms), {0, -110}, {400, 400}, board::Panel(),
                              {0.08f, 0.1f, 0.3f, 1});
    RectTransform* full = CreateUIStretch(w, "ContentFullA", T(frame));
    // The list hangs under this container while the loading panel is its sibling in the frame, so
    // either can be hidden without hiding the other.
    net->contentFullA = full->gameObject();
    RectTransform* list = CreateUIRect(w, "ContentListRoom", T(full), {0, 0}, {390, 390});
    // The column places the rows and sets their size: the width is stretched across the list and
    // the height comes from the row's LayoutElement. A further row takes 52 units, 48 for itself
    // and 4 of spacing.
    auto* column = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->spacing = 4;
    column->padding = {4, 4, 6, 4};
    column->childAlignment = TextAnchor::UpperCenter;
    column->childControlHeight = true;
    column->childControlWidth = true;
    column->childForceExpandWidth = true;
    BuildRoomRow(w, T(list));
    net->contentListRoom = list->gameObject();
    // BuildLoadingPanel hands back a label that nothing here keeps, so one local serves both
    // calls; the fields hold the panels it returns.
    Ref<Text> loadingLabel;
    net->loadingTextA = BuildLoadingPanel(w, T(frame), loadingLabel);

    // The race board.
    RectTransform* ranking = CreateUIStretch(w, "PanelRanking", d.card);
    net->panelRanking = ranking->gameObject();
    RectTransform* board = CreateUIRect(w, "ContentFullB", T(ranking), {0, -30}, {436, 540});
    net->contentFullB = board->gameObject();
    net->loadingTextB = BuildLoadingPanel(w, T(ranking), loadingLabel);
    // The board template is made without a parent from this dialog, so it is no child of the
    // ranking panel; contentFullB is the 436 by 540 area reserved there.
    net->listTempMultiPlayer =
        BuildBoardTemplate(w, "ListTopMultiplayerRooms", b.ctx.icons.avatarNull);
    net->pointListMultiPlayer = {0, 0, 0};
    // With the ranking panel off and the rooms panel left on, the dialog first opens on the rooms.
    ranking->gameObject()->SetActive(false);

    // The quick message over everything.
    UIImage* quick = AddImage(w, "QuickMessageBox", d.card, {0, 0}, {400, 110}, board::Panel(),
                              {0.05f, 0.05f, 0.15f, 0.94f});
    // The message box is the last child added to the card, which puts it in front of both panels;
    // a widget added after it would cover it.
    Text* message = AddText(w, "TextContentMessage", T(quick), {0, 0}, {380, 100}, "",
                            board::Style(21, c.cream, false));
    message->bestFit = true;
    message->minSize = 11;
    net->textContentMessage = message;
    net->quickMessageBox = quick->gameObject();
    quick->gameObject()->SetActive(false);
    b.page.networkBox = d.root;
}

// Wires a MessageRoom to the title, the opponent's name and the two buttons. The image returned by
// AddAvatar is not stored, so the picture shown is the placeholder passed in.
void BuildRoomBox(MainPageBuild& b) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    const float height = 380;
    mainui::Dialog d = mainui::AddDialog(w, "RoomBox", b.dialogs, {400, height}, c.card);
    auto* room = d.root->AddComponent<MessageRoom>();
    room->textTitleMessage = mainui::AddCardTitle(w, d.card, height, "", c.purple);
    OnClick(mainui::AddRoundButton(w, "ButtonClose", d.card, {176, height * 0.5f - 6}, 56, c.red,
                                   icons::Close()),
            room, &MessageRoom::ButtonClose);
    AddAvatar(w, "Avatar", d.card, {0, 70}, 110, b.ctx.icons.avatarNull);
    Text* name =
        AddText(w, "NameCompetitor", d.card, {0, -20}, {360, 50}, "", board::Style(30, c.cream));
    name->bestFit = true;
    name->minSize = 12;
    board::Outline(name, 2);
    room->nameCompetitor = name;
    Button* kick =
        LabelButton(w, "ButKick", d.card, {-90, -120}, {160, 60}, c.red, room->textButKick);
    // Has to come after LabelButton, which creates the background and label that the status look
    // picks up.
    AddStatusLook(kick);
    OnClick(kick, room, &MessageRoom::ButtonKick);
    // The button is also stored as an object, next to its label in textButKick, so it can be
    // hidden as a whole.
    room->butKick = kick->gameObject();
    Button* start =
        LabelButton(w, "ButStart", d.card, {90, -120}, {160, 60}, c.green, room->textButStart);
    AddStatusLook(start);
    OnClick(start, room, &MessageRoom::ButtonStart);
    room->butStart = start->gameObject();
    b.page.roomBox = d.root;
}

}  // namespace

// Builds the three dialogs and then links them in the order a player goes through them: the find
// box knows the network box, and the network box knows the room box. The links wait until the end
// because the find box is built first, when the other two roots do not exist yet. b.dialogs must
// already be set, as it is the parent of all three.
void BuildRaceDialogs(MainPageBuild& b) {
    BuildFindBox(b);
    BuildNetworkBox(b);
    BuildRoomBox(b);
    // These lookups rely on each builder having put its component on the dialog root itself, not
    // on the card below it.
    auto* find = b.page.findOpponentsBox->GetComponent<MessageFindOpponent>();
    auto* net = b.page.networkBox->GetComponent<MessageNetwork>();
    find->networkBox = b.page.networkBox;
    net->roomBox = b.page.roomBox;
}

}  // namespace qv

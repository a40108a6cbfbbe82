// The room browser and the room dialog: the room list, the name checks and the
// refusals, and what each player of a room sees in the room dialog.
#include "engine/ui/Widgets.h"
#include "game/localization/AllLanguages.h"
#include "game/race/MessageNetwork.h"
#include "game/race/MessageRoom.h"
#include "game/race/RaceFixture.h"
#include "game/ui/ButtonStatus.h"

namespace qv {
namespace {

// Builds by hand just the objects that MessageNetwork and MessageRoom work on, instead of
// launching the main scene, and checks what they show and what they ask of the scripted link.
// SetUp wires the browser's fields before CallStart, and the tests then press its buttons or call
// its methods directly. Answers from the service are queued on the link and take effect in a
// following Frame. The room dialog test builds its own box and changes the role and the name list
// between calls to UpdateStatus.
class RoomBrowserTest : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        GameObject* box = w.CreateObject("NetworkBox");
        net = box->AddComponent<MessageNetwork>();
        GameObject* list = w.CreateObject("ContentListRoom", &box->transform());
        // The pattern row: the browser copies it for the rooms it lists, so it needs the button,
        // the ButtonRoom and the child texts that a real row has.
        GameObject* item = w.CreateObject("Item", &list->transform());
        item->AddComponent<Button>();
        item->AddComponent<ButtonRoom>();
        for (const char* n : {"Name", "Member"})
            w.CreateObject(n, &item->transform())->AddComponent<Text>();
        net->contentListRoom = list;
        GameObject* input = w.CreateObject("InputNamePlay", &box->transform());
        auto* field = input->AddComponent<InputField>();
        placeholder = w.CreateObject("Placeholder", &input->transform())->AddComponent<Text>();
        // A known grey, so that the test can tell the red flash from the colour it must return to.
        placeholder->color = {0.5f, 0.5f, 0.5f, 1};
        field->placeholder = placeholder;
        net->inputNamePlay = field;
        net->quickMessageBox = w.CreateObject("Quick", &box->transform());
        net->textContentMessage =
            w.CreateObject("Text", &net->quickMessageBox->transform())->AddComponent<Text>();
        Frame();
        net->CallStart();
        Frame();
    }
    std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        Transform& list = net->contentListRoom->transform();
        for (int i = 0; i < list.childCount(); ++i) {
            GameObject* row = list.GetChild(i)->gameObject();
            // Hidden rows and rows already marked destroyed can still be children of the list, so
            // both are left out.
            if (row->activeSelf() && !row->isDestroyed())
                names.push_back(
                    row->transform().Find("Name")->gameObject()->GetComponent<Text>()->text);
        }
        return names;
    }
    MessageNetwork* net = nullptr;
    Text* placeholder = nullptr;
};

TEST_F(RoomBrowserTest, ListsTheFirstTenOpenRoomsAndJoinsThePressedOne) {
    // Fourteen rooms, R0 to R13, are more than the list shows: the first ten end at R9, and R10 to
    // R13 get no row.
    for (int i = 0; i < 14; ++i) link->rooms.push_back({"R" + std::to_string(i), 1, 2, true});
    net->UpdateRooms();
    Frame();
    const std::vector<std::string> names = RowNames();
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "R0");
    EXPECT_EQ(names.back(), "R9");

    // A copied row's press joins its own room.
    Transform& list = net->contentListRoom->transform();
    // The row is found by the room name its ButtonRoom carries, not by its position, since hidden
    // children would shift the index. The loop stops after the press because the press may change
    // the list being walked.
    for (int i = 0; i < list.childCount(); ++i) {
        GameObject* row = list.GetChild(i)->gameObject();
        if (row->activeSelf() && row->GetComponent<ButtonRoom>()->nameRoom == "R4") {
            row->GetComponent<Button>()->Press();
            break;
        }
    }
    // JoinRoom stores the name it was given, so this field tells which room was asked for.
    EXPECT_EQ(link->name, "R4");
}

TEST_F(RoomBrowserTest, ABlankRaceNameIsRefusedAndItsPlaceholderFlashesRed) {
    // Three spaces are not an empty string, so this passes only if the name is trimmed before it
    // is tested.
    net->inputNamePlay->SetText("   ");
    net->ButtonJoinRandom();
    EXPECT_EQ(link->randomJoins, 0);
    EXPECT_EQ(placeholder->color, (Color{1, 0, 0, 1}));
    Frame(65);  // a little over 1 s
    EXPECT_EQ(placeholder->color, (Color{0.5f, 0.5f, 0.5f, 1}));

    // Spaces around a usable name are cut off: "  Zed " is accepted and kept as "Zed".
    net->inputNamePlay->SetText("  Zed ");
    net->ButtonJoinRandom();
    EXPECT_EQ(link->randomJoins, 1);
    EXPECT_EQ(Modules::namePlayOnline, "Zed");
    // The refusal is told when it comes, for 1 s.
    EXPECT_FALSE(net->quickMessageBox->activeSelf());
    // The join request itself was accepted, so no message shows until this event is delivered by
    // the next Frame.
    link->Queue([](RoomListener& l) { l.OnRandomJoinFailed(); });
    Frame();
    EXPECT_TRUE(net->quickMessageBox->activeSelf());
    EXPECT_EQ(net->textContentMessage->text, std::string(AllLanguages::raceNoRoom[0]));
    Frame(65);
    EXPECT_FALSE(net->quickMessageBox->activeSelf());
}

TEST_F(RoomBrowserTest, TheRoomDialogShowsTheOtherPlayerAndOnlyTheMasterMayAct) {
    GameObject* box = w.CreateObject("RoomBox");
    auto* room = box->AddComponent<MessageRoom>();
    room->textTitleMessage = w.CreateObject("Title", &box->transform())->AddComponent<Text>();
    room->nameCompetitor = w.CreateObject("Name", &box->transform())->AddComponent<Text>();
    // The loop goes over pointers to the two Ref fields, so each new object is stored in the
    // dialog itself and not in a copy.
    for (Ref<GameObject>* b : {&room->butKick, &room->butStart}) {
        *b = w.CreateObject("But", &box->transform());
        (*b)->AddComponent<ButtonStatus>();
    }
    // The flag chooses this device's role: as a guest both buttons must be disabled, and as
    // master, further down, both enabled.
    InRoom(false);
    room->CallStart();
    room->UpdateStatus();
    EXPECT_EQ(room->textTitleMessage->text, "Room7 (2/2)");
    EXPECT_EQ(room->nameCompetitor->text, "Play2");  // the master
    EXPECT_FALSE(room->butKick->GetComponent<ButtonStatus>()->isEnabled());
    EXPECT_FALSE(room->butStart->GetComponent<ButtonStatus>()->isEnabled());

    InRoom(true);
    room->UpdateStatus();
    EXPECT_EQ(room->nameCompetitor->text, "Play2");
    EXPECT_TRUE(room->butKick->GetComponent<ButtonStatus>()->isEnabled());
    EXPECT_TRUE(room->butStart->GetComponent<ButtonStatus>()->isEnabled());

    // Only the name list changes here, so the title going from 2/2 to 1/2 shows that the count
    // follows that list. With no other name left, the competitor label falls back to its localized
    // text.
    Modules::listNamePlayer = {"Play1"};
    room->UpdateStatus();
    EXPECT_EQ(room->textTitleMessage->text, "Room7 (1/2)");
    EXPECT_EQ(room->nameCompetitor->text, std::string(AllLanguages::raceCompetitor[0]));
}

}  // namespace
}  // namespace qv

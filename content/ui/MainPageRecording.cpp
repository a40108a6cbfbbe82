// The recording controls: record (pause, resume) and stop on the run layer,
// share the last recording on the menu.
#include "content/ui/Icons.h"
#include "content/ui/MainPageArt.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/UiBuild.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/ui/ButtonStatus.h"

namespace qv {

namespace {

// Follows the Face and Icon children that AddRoundButton creates. Gives null when the button was
// built without an icon, so callers must check; the button itself must not be null.
UIImage* IconOf(Button* button) {
    Transform* face = button->transform().Find("Face");
    Transform* icon = face ? face->Find("Icon") : nullptr;
    return icon ? icon->gameObject()->GetComponent<UIImage>() : nullptr;
}

}  // namespace

// Needs both the run and the menu layer on the page. If either is absent it adds nothing at all,
// so there is never a record button without its share button.
void BuildRecordControls(MainPageBuild& b) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    GameObject* play = b.page.containUIPlay.get();
    GameObject* menu = b.page.containUIMenu.get();
    if (!play || !menu) return;

    Button* record = mainui::AddRoundButton(w, "ButtonRecord", &play->transform(), {206, 226}, 50,
                                            c.glass, icons::Record());
    OnClick(record, b.page, &PageMainGame::ButtonRecord);
    b.page.imgRecordIcon = IconOf(record);
    // The icon starts in the page's own stop colour, so the first look matches the state without a
    // recording.
    if (UIImage* dot = b.page.imgRecordIcon.get()) dot->color = b.page.colorRecordStop;
    // Placed 58 units below the record button; at a diameter of 50 that leaves a gap of 8.
    Button* stop = mainui::AddRoundButton(w, "ButtonStopRecord", &play->transform(), {206, 168}, 50,
                                          c.glass, icons::Stop());
    OnClick(stop, b.page, &PageMainGame::ButtonStopRecord);

    Button* share = mainui::AddRoundButton(w, "ButShareVideo", &menu->transform(), {-184, -100}, 68,
                                           c.pink, icons::Video());
    Text* label =
        AddText(w, "Label", &share->transform(), {0, -46}, {104, 24}, "", board::Style(15));
    label->bestFit = true;
    label->minSize = 9;
    board::Outline(label, 1.5f);
    b.page.textButUpVideo = label;
    auto* look = share->gameObject()->AddComponent<ButtonStatus>();
    Transform* face = share->transform().Find("Face");
    // Unlike the pause button, this one recolours the face, so the enabled colour is the plain
    // pink and the lip keeps its darker tint.
    look->myBackground = face ? face->gameObject()->GetComponent<UIImage>() : nullptr;
    look->myIcon = IconOf(share);
    look->enableColorBackground = c.pink;
    look->disableColorBackground = {0.35f, 0.36f, 0.45f, 0.9f};
    // ButtonUploadVideo takes the pressed button as an argument, which the OnClick helpers cannot
    // pass, so the listener is written out with handles to both objects.
    Ref<PageMainGame> page(&b.page);
    Ref<Button> self(share);
    share->onClick.AddListener([page, self] {
        if (PageMainGame* p = page.get()) p->ButtonUploadVideo(self.get());
    });
    b.page.butShareVideo = share->gameObject();
}

}  // namespace qv

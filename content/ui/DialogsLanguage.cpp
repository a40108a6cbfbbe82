// The language list over the settings dialog: two columns of flag-and-name rows
// copied from one template row "Item" when the list opens.
#include "content/ui/Icons.h"
#include "content/ui/LeaderboardArt.h"
#include "content/ui/MainPageArt.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/UiBuild.h"
#include "engine/core/World.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/localization/ButtonLanguage.h"
#include "game/localization/MessageListLanguage.h"
#include "game/ui/MessageSetting.h"

namespace qv {

// Builds the dialog and its single template row, then links it with the settings and pause
// dialogs. It reads both from the page, so BuildSettings and BuildPause must have run before it;
// otherwise the links are taken from fields not yet filled.
void BuildLanguageList(MainPageBuild& b) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    const float width = 444, height = 600;
    mainui::Dialog d = mainui::AddDialog(w, "MesListLanguage", b.dialogs, {width, height}, c.card);
    auto* list = d.root->AddComponent<MessageListLanguage>();
    list->textTitle = mainui::AddCardTitle(w, d.card, height, "", c.blue);
    OnClick(mainui::AddRoundButton(w, "ButtonClose", d.card, {196, height * 0.5f - 6}, 56, c.red,
                                   icons::Close()),
            list, &MessageListLanguage::CloseListLanguage);

    // Two cells and the 12 gap make 404, which leaves 20 free on each side of the 444 card.
    const Vector2 cell{196, 74};
    RectTransform* content =
        CreateUIRect(w, "ContentList", d.card, {0, -30}, {cell.x * 2 + 12, height - 120});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = cell;
    grid->cellSpacing = {12, 10};
    grid->columns = 2;
    list->contentList = content->gameObject();

    UIImage* item =
        AddImage(w, "Item", &content->transform(), {0, 0}, cell, board::Panel(), c.cardRow);
    item->raycastTarget = true;
    auto* button = item->gameObject()->AddComponent<Button>();
    button->targetGraphic = item;
    item->gameObject()->AddComponent<ButtonLanguage>();
    // The flag has no sprite yet. It spans -85 to -31 from the row's centre, and the name starts
    // at -21, so the two do not touch.
    UIImage* flag =
        AddImage(w, "Avatar", &item->transform(), {-cell.x * 0.5f + 40, 0}, {54, 36}, nullptr);
    flag->preserveAspect = true;
    Text* name = AddText(w, "Name", &item->transform(), {34, 0}, {cell.x - 86, cell.y - 16}, "",
                         board::Style(22, Color::white(), true, TextAnchor::MiddleLeft));
    // Language names differ in length, so the text may shrink from 22 down to 12 to stay inside
    // its 110 wide box.
    name->bestFit = true;
    name->minSize = 12;
    board::Outline(name, 1.2f);

    list->settingBox = b.page.mesSetting;
    list->pauseBox = b.page.mesPauseGame;
    // The link back: the settings dialog learns which object is its language list. Without a
    // settings dialog this step is skipped.
    if (GameObject* settings = b.page.mesSetting.get())
        if (auto* setting = settings->GetComponent<MessageSetting>())
            setting->listLanguages = d.root;
}

}  // namespace qv

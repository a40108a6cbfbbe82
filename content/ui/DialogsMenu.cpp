// The menu's own dialogs: settings and the rating prompt.
#include "content/scenes/MainSceneContext.h"
#include "content/social/SocialContent.h"
#include "content/ui/Icons.h"
#include "content/ui/MainPageArt.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/UiBuild.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/localization/AllLanguages.h"
#include "game/ui/MessageRate.h"
#include "game/ui/MessageSetting.h"

namespace qv {

namespace {

// Shared by the rows and the sensitivity bar; positions inside a row are measured from its centre,
// so its left edge is at -202.
constexpr float kRowWidth = 404, kRowHeight = 50;

// The parts of one row that BuildSettings hands on to MessageSetting. The pointers only refer to
// components in the scene, and button stays null for a row that cannot be pressed.
struct SettingRow {
    Button* button = nullptr;
    Text* title = nullptr;
    Text* value = nullptr;
    UIImage* icon = nullptr;
};

// One line of the settings: glyph, title and the value in a pill. A row that
// only shows its value has no button.
SettingRow AddRow(World& w, Transform* card, float y, std::shared_ptr<Sprite> icon,
                  bool pressable) {
    // All texts start empty and the icon may be null; the caller passes the returned parts to the
    // component that owns the dialog. The pill is blue on a pressable row and grey on one that
    // only shows a value.
    const mainui::Palette& c = mainui::Colors();
    SettingRow row;
    UIImage* bar =
        AddImage(w, "Row", card, {0, y}, {kRowWidth, kRowHeight}, board::Panel(), c.cardRow);
    if (pressable) {
        bar->raycastTarget = true;
        row.button = bar->gameObject()->AddComponent<Button>();
        row.button->targetGraphic = bar;
    }
    row.icon = AddImage(w, "Icon", &bar->transform(), {-kRowWidth * 0.5f + 30, 0}, {40, 40},
                        std::move(icon));
    row.title = AddText(w, "Title", &bar->transform(), {-28, 0}, {230, kRowHeight - 8}, "",
                        board::Style(17, Color::white(), true, TextAnchor::MiddleLeft));
    // Titles vary with the language, so they may shrink to 9 rather than run out of the row.
    row.title->bestFit = true;
    row.title->minSize = 9;
    UIImage* pill =
        AddImage(w, "ValueBack", &bar->transform(), {kRowWidth * 0.5f - 66, 0}, {116, 40},
                 board::Pill(), pressable ? c.blue : Color{0.3f, 0.33f, 0.5f, 1});
    row.value = AddText(w, "Value", &pill->transform(), {0, 1}, {108, 36}, "", board::Style(19));
    row.value->bestFit = true;
    row.value->minSize = 10;
    board::Outline(row.value, 1.2f);
    return row;
}

void Bind(Button* button, MessageSetting* setting, void (MessageSetting::*op)()) {
    OnClick(button, setting, op);
}

// A slider 0-1: a bar, its fill and a round handle.
Slider* AddSlider(World& w, Transform* parent, Vector2 at, float width) {
    const mainui::Palette& c = mainui::Colors();
    // An invisible image 44 high takes the touches, as the visible bar is only 14 high and would
    // be hard to hit.
    UIImage* hit = AddImage(w, "SliderSensitivity", parent, at, {width, 44}, nullptr, {0, 0, 0, 0});
    hit->raycastTarget = true;
    auto* slider = hit->gameObject()->AddComponent<Slider>();
    AddImage(w, "Background", &hit->transform(), {0, 0}, {width, 14}, board::Pill(),
             {0, 0, 0, 0.45f});
    RectTransform* area = CreateUIRect(w, "FillArea", &hit->transform(), {0, 0}, {width, 14});
    UIImage* fill = AddImage(w, "Fill", &area->transform(), {0, 0}, {0, 0}, board::Pill(), c.gold);
    auto* fillRect = fill->gameObject()->GetComponent<RectTransform>();
    // The fill has no size of its own: its anchors span part of the area, here the left half, so
    // 150 of a 300 wide slider. Moving anchorMax.x alone changes its length.
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {0.5f, 1};
    fillRect->pivot = {0, 0.5f};
    RectTransform* handleArea =
        CreateUIRect(w, "HandleArea", &hit->transform(), {0, 0}, {width, 14});
    UIImage* handle = AddImage(w, "Handle", &handleArea->transform(), {0, 0}, {34, 34},
                               board::Disc(), Color::white());
    auto* handleRect = handle->gameObject()->GetComponent<RectTransform>();
    // Slider works on these two rects, and the handle is the graphic that shows its pressed state.
    slider->fillRect = fillRect;
    slider->handleRect = handleRect;
    slider->targetGraphic = handle;
    return slider;
}

// Lays the card out from top to bottom with a running y: the language row, seven value rows, the
// sensitivity bar and two tiles. Each text goes to the MessageSetting field that stands for it.
// The dialog is stored in the page at the end, where BuildLanguageList picks it up.
void BuildSettings(MainPageBuild& b) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    const float height = 720;
    mainui::Dialog d = mainui::AddDialog(w, "MesSetting", b.dialogs, {444, height}, c.card);
    auto* setting = d.root->AddComponent<MessageSetting>();
    setting->textTitle = mainui::AddCardTitle(w, d.card, height, "", c.blue);
    Bind(mainui::AddRoundButton(w, "ButtonClose", d.card, {196, height * 0.5f - 6}, 56, c.red,
                                icons::Close()),
         setting, &MessageSetting::ButtonCloseMessage);

    // Rows are 50 high on a step of 56, leaving gaps of 6. The language row sits at 280 and the
    // seven below it run from 224 to -112, so another row means a taller card or a smaller step.
    float y = height * 0.5f - 80;
    const float step = 56;
    // The icon starts without a sprite because this row's image is the flag; it is made wider than
    // the usual square glyph and keeps the flag's proportions.
    SettingRow language = AddRow(w, d.card, y, nullptr, true);
    language.icon->preserveAspect = true;
    language.icon->GetComponent<RectTransform>()->sizeDelta = {48, 32};
    setting->iconFlag = language.icon;
    setting->textLanguage = language.title;
    setting->valueLanguage = language.value;
    Bind(language.button, setting, &MessageSetting::ButtonLanguageClick);

    // One table entry per value row. The title and value members point at the fields of setting,
    // so the loop can fill them in place. The order of the entries is the order on the card.
    struct Toggle {
        std::shared_ptr<Sprite> icon;
        Ref<Text>* title;
        Ref<Text>* value;
        void (MessageSetting::*click)();
    } toggles[] = {
        {icons::Music(), &setting->textBGMusic, &setting->valueVolumeBG,
         &MessageSetting::ButtonVolumeBGClick},
        {icons::Speaker(), &setting->textAGMusic, &setting->valueVolumeAT,
         &MessageSetting::ButtonVolumeATClick},
        {icons::Sparkle(), &setting->textLevelEffect, &setting->valueReducedEffect,
         &MessageSetting::ButtonReducedEffects},
        {icons::Cloud(), &setting->textSkyEffect, &setting->valueSkyEffect, nullptr},
        {icons::People(), &setting->textCompetitor, &setting->valueCountryEnemy,
         &MessageSetting::ButtonCountryEnemy},
        {icons::Curve(), &setting->textCurvedWorld, &setting->valueCurvedWorld,
         &MessageSetting::ButtonCurvedWorld},
        {icons::Globe(), &setting->textUseLocation, &setting->valueUseLocation,
         &MessageSetting::ButtonUseLocation},
    };
    // A null click makes a row that only shows its value, as for the sky effect. AddRow then
    // returns no button, so binding has to be skipped as well.
    for (const Toggle& t : toggles) {
        y -= step;
        SettingRow row = AddRow(w, d.card, y, t.icon, t.click != nullptr);
        *t.title = row.title;
        *t.value = row.value;
        if (t.click) Bind(row.button, setting, t.click);
    }

    y -= step;
    // This bar is 70 high instead of 50, so its centre is moved down by 8: with y at -168 it spans
    // -141 to -211, just below the last row, which ends at -137.
    UIImage* sensitivity = AddImage(w, "RowSensitivity", d.card, {0, y - 8}, {kRowWidth, 70},
                                    board::Panel(), c.cardRow);
    AddImage(w, "Icon", &sensitivity->transform(), {-kRowWidth * 0.5f + 30, 8}, {40, 40},
             icons::Swipe());
    Text* sensitivityTitle =
        AddText(w, "Title", &sensitivity->transform(), {-28, 16}, {230, 30}, "",
                board::Style(17, Color::white(), true, TextAnchor::MiddleLeft));
    sensitivityTitle->bestFit = true;
    sensitivityTitle->minSize = 9;
    setting->textSensitivity = sensitivityTitle;
    Slider* slider = AddSlider(w, &sensitivity->transform(), {20, -14}, 300);
    setting->sliderSensitivity = slider;
    // The slider keeps a Ref rather than the bare pointer, so a change that arrives after the
    // dialog is destroyed is ignored.
    Ref<MessageSetting> ref(setting);
    slider->onValueChanged.AddListener([ref](float v) {
        if (MessageSetting* s = ref.get()) s->SliderSensitivity(v);
    });

    // Puts the tiles at -272; being 86 high they reach from -229 to -315, between the sensitivity
    // bar and the card's edge at -360.
    y -= 104;
    Text* privacyLabel = nullptr;
    Button* privacy = mainui::AddTileButton(w, "ButtonPrivacyPolicy", d.card, {-104, y}, {190, 86},
                                            c.teal, icons::Shield(), &privacyLabel);
    setting->textButtonPrivacyPolicy = privacyLabel;
    Bind(privacy, setting, &MessageSetting::ButtonPrivacyPolicy);
    Text* quitLabel = nullptr;
    Button* quit = mainui::AddTileButton(w, "ButtonQuitGame", d.card, {104, y}, {190, 86}, c.red,
                                         icons::Power(), &quitLabel);
    setting->textButtonQuitGame = quitLabel;
    Bind(quit, setting, &MessageSetting::ButtonQuitGame);

    // The dialog gets the scene's curved world object directly.
    setting->curvedWorld = b.curvedWorld;
    b.page.mesSetting = d.root;
}

// The stars are plain pictures without buttons; only the rate button and the close button lead
// anywhere. Texts are left empty and handed to MessageRate.
void BuildRate(MainPageBuild& b) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    const float height = 340;
    mainui::Dialog d = mainui::AddDialog(w, "RateBox", b.dialogs, {360, height}, c.card);
    auto* rate = d.root->AddComponent<MessageRate>();
    rate->textTitle = mainui::AddCardTitle(w, d.card, height, "", c.gold);
    OnClick(mainui::AddRoundButton(w, "ButtonClose", d.card, {156, height * 0.5f - 6}, 52, c.red,
                                   icons::Close()),
            rate, &MessageRate::ButtonCloseClick);
    // Five stars 54 wide on a step of 60, at -120, -60, 0, 60 and 120, so the row is centred on
    // the card.
    for (int i = 0; i < 5; ++i)
        AddImage(w, "Star", d.card, {-120.0f + 60.0f * i, 70}, {54, 54}, board::StarIcon(), c.gold);
    Text* note = AddText(w, "TextNote", d.card, {0, -10}, {320, 80}, "",
                         board::Style(24, Color::white(), false));
    note->bestFit = true;
    note->minSize = 12;
    rate->textNote = note;
    Button* button =
        board::AddButton(w, "ButtonRate", d.card, {0, -104}, {200, 64}, c.green, "", 28);
    // AddButton returns only the button, so its label is looked up among the children.
    rate->textButton = button->gameObject()->GetComponentInChildren<Text>(true);
    OnClick(button, rate, &MessageRate::ButtonRateClick);
    b.page.rateBox = d.root;
}

}  // namespace

// The settings must come before the language list, which reads page.mesSetting and attaches itself
// to the MessageSetting found there.
void BuildMenuDialogs(MainPageBuild& b) {
    BuildSettings(b);
    BuildLanguageList(b);
    BuildRate(b);
    BuildSocialDialogs(b);
}

}  // namespace qv

// The dialogs of a run: pause with its resume countdown, save me, not enough
// keys, and the first-play bonus.
#include "content/scenes/MainSceneContext.h"
#include "content/ui/Icons.h"
#include "content/ui/MainPageArt.h"
#include "content/ui/MainPageParts.h"
#include "content/ui/UiBuild.h"
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/ui/ButtonStatus.h"
#include "game/ui/MessageBonusFirst.h"
#include "game/ui/MessageBuyKeys.h"
#include "game/ui/MessagePauseGame.h"
#include "game/ui/MessageSaveMe.h"
#include "game/ui/MessageTimeCount.h"
#include "game/ui/UpdateCountTime.h"

namespace qv {

namespace {

// A pill button with a label; the label is returned through *label.
Button* AddLabelButton(World& w, const std::string& name, Transform* parent, Vector2 at,
                       Vector2 size, Color color, Ref<Text>* label) {
    // The label starts empty. Passing null for label is allowed and leaves the text with the size
    // set here; otherwise it may shrink to 12 to fit longer translations.
    Button* button = board::AddButton(w, name, parent, at, size, color, "", 26);
    if (label) {
        Text* text = button->gameObject()->GetComponentInChildren<Text>(true);
        text->bestFit = true;
        text->minSize = 12;
        *label = text;
    }
    return button;
}

// The share-recording button: greyed out until a recording awaits its upload.
GameObject* AddShareVideo(MainPageBuild& b, Transform* card, float y, Ref<Text>* label) {
    // AddLabelButton fills *label first, which is why the look below can take its text from there.
    Button* share = AddLabelButton(b.w, "ButShareVideo", card, {0, y}, {220, 50},
                                   mainui::Colors().pink, label);
    auto* look = share->gameObject()->AddComponent<ButtonStatus>();
    look->myBackground = share->gameObject()->GetComponent<UIImage>();
    look->myText = label ? label->get() : nullptr;
    look->enableColorBackground = mainui::Colors().pink;
    look->disableColorBackground = {0.35f, 0.36f, 0.45f, 0.8f};
    // A press tells the page which of the share buttons was used, since both the pause and the
    // save-me dialog have one. Both Refs are resolved at the time of the press, and nothing
    // happens if the page is gone.
    Ref<PageMainGame> page(&b.page);
    Ref<Button> self(share);
    share->onClick.AddListener([page, self] {
        if (PageMainGame* p = page.get()) p->ButtonUploadVideo(self.get());
    });
    return share->gameObject();
}

// Covers the whole dialog area rather than using a card. The dimmer takes the touches, so nothing
// beneath it can be pressed while the count runs. The object is left inactive and has to be
// switched on by whoever starts the countdown.
GameObject* BuildCountdown(MainPageBuild& b) {
    World& w = b.w;
    RectTransform* root = CreateUIStretch(w, "MesCountTime", b.dialogs);
    AddFullImage(w, "Dimmer", &root->transform(), nullptr, {0.02f, 0.02f, 0.1f, 0.35f})
        ->raycastTarget = true;
    auto* count = root->gameObject()->AddComponent<MessageTimeCount>();
    Text* startIn =
        AddText(w, "TextStartIn", &root->transform(), {0, 175}, {400, 60}, "", board::Style(40));
    board::Outline(startIn, 2.5f);
    count->textStartIn = startIn;
    count->pointShow = {0, -10, 0};
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

// The number of the countdown: each beat of its clip (on unscaled time, as game
// time is stopped) shows the next number. A ring pulses round it; the digits
// keep their size, so their glyphs are drawn once.
GameObject* BuildCountNumber(World& w) {
    const Color gold = mainui::Colors().gold;
    // A template to be copied for the countdown, not an object shown itself. The text starts at 3,
    // the first number to appear.
    GameObject* number = w.CreateTemplate("EffectCount");
    number->AddComponent<RectTransform>()->sizeDelta = {240, 240};
    AddImage(w, "Ring", &number->transform(), {0, 0}, {220, 220}, icons::TimerRing(), gold);
    Text* text = AddText(w, "Number", &number->transform(), {0, 0}, {240, 200}, std::to_string(3),
                         board::Style(140, gold));
    board::Outline(text, 4);
    number->AddComponent<UpdateCountTime>()->myText = text;
    AnimationClip beat("CountBeat", WrapMode::Loop);
    // The track names are those of the children created above, so renaming a child means renaming
    // its track. The ring shrinks from 1.5 to full size and fades in during the first 0.3 s, then
    // goes on shrinking to 0.85 as it fades.
    beat.Track("Ring")
        .Scale({{0, {1.5f, 1.5f, 1}}, {0.3f, {1, 1, 1}}, {1, {0.85f, 0.85f, 1}}}, Interp::Smooth)
        .ColorProperty(
            "UIImage", "color",
            {{0, {gold.r, gold.g, gold.b, 0}}, {0.2f, gold}, {1, {gold.r, gold.g, gold.b, 0.2f}}});
    beat.Track("Number").ColorProperty("Text", "color", {{0, Color::white()}, {0.3f, gold}});
    // Fires 0.02 s before the one-second clip starts over, so the new digit arrives together with
    // the white flash that opens the next beat. The time must stay below the clip's length.
    beat.Event(0.98f, "UpdateValueCount");
    beat.SetLength(1);
    auto* player = number->AddComponent<Animation>();
    player->clip = beat.Share();
    player->AddClip(player->clip);
    player->playAutomatically = true;
    player->updateMode = AnimUpdateMode::UnscaledTime;
    return number;
}

// Resume and home go to MessagePauseGame, while the settings tile goes to the page. The countdown
// and its number are built here too, because the pause component holds both for resuming.
void BuildPause(MainPageBuild& b) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    mainui::Dialog d = mainui::AddDialog(w, "MesPauseGame", b.dialogs, {380, 420}, c.card);
    auto* pause = d.root->AddComponent<MessagePauseGame>();
    // The card is 420 high, so its top edge is at 210; a badge centred at 206 stands about half
    // outside it.
    UIImage* badge = AddImage(w, "Badge", d.card, {0, 206}, {100, 100}, board::Disc(), c.blue);
    AddImage(w, "Icon", &badge->transform(), {0, 0}, {58, 58}, icons::Pause());

    Button* resume =
        mainui::AddRoundButton(w, "ButtonResume", d.card, {0, 56}, 150, c.green, icons::Play());
    OnClick(resume, pause, &MessagePauseGame::ButtonCloseClick);

    Text* settingLabel = nullptr;
    Button* setting = mainui::AddTileButton(w, "ButtonSetting", d.card, {-86, -100}, {150, 104},
                                            c.blue, icons::Gear(), &settingLabel);
    pause->textSetting = settingLabel;
    OnClick(setting, b.page, &PageMainGame::ButtonSettingClick);
    Text* homeLabel = nullptr;
    Button* home = mainui::AddTileButton(w, "ButtonHome", d.card, {86, -100}, {150, 104}, c.orange,
                                         icons::Home(), &homeLabel);
    pause->textGoHome = homeLabel;
    OnClick(home, pause, &MessagePauseGame::ButtonHomeClick);
    pause->butShareVideo = AddShareVideo(b, d.card, -180, &pause->textButUpVideo);

    pause->countTimeResume = BuildCountdown(b);
    pause->effectCount = BuildCountNumber(w);
    // The page and the pause component share one countdown object, so both fields must be set from
    // the same build.
    b.page.mesPauseGame = d.root;
    b.page.mesCountTime = pause->countTimeResume;
}

// Offers to continue for keys while a ring runs down around the button. A press outside the card
// is handled as well, through d.outside.
void BuildSaveMe(MainPageBuild& b) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    mainui::Dialog d = mainui::AddDialog(w, "MesSaveMeBox", b.dialogs, {360, 400}, c.card);
    auto* save = d.root->AddComponent<MessageSaveMe>();
    OnClick(d.outside, save, &MessageSaveMe::PanelOutsideClick);
    Text* title = mainui::AddCardTitle(w, d.card, 400, "", c.red);
    save->textSaveMe = title;

    // The faint full ring lies under the gold one at the same place and size, so the part of the
    // time already used stays visible as a track.
    AddImage(w, "TimerTrack", d.card, {0, 30}, {230, 230}, icons::TimerRing(), {1, 1, 1, 0.15f});
    UIImage* timer =
        AddImage(w, "IconCooldown", d.card, {0, 30}, {230, 230}, icons::TimerRing(), c.gold);
    // Filled and Radial360 let the ring be drawn as an arc, so MessageSaveMe can show the
    // remaining time through iconCooldown.
    timer->type = UIImage::Type::Filled;
    timer->fillMethod = UIImage::FillMethod::Radial360;
    timer->fillOrigin = 2;
    save->iconCooldown = timer;

    // No icon is passed, since the face gets a key and a price side by side instead. At 170
    // across, the button leaves 30 on each side to the outer edge of the 230 ring.
    Button* buy = mainui::AddRoundButton(w, "ButtonSaveMe", d.card, {0, 30}, 170, c.green, nullptr);
    OnClick(buy, save, &MessageSaveMe::ButtonSaveMeClick);
    // Key and cost are put under the button's own "Face" child so that they belong to the face and
    // not to the button's root.
    Transform* face = buy->transform().Find("Face");
    AddImage(w, "Key", face, {-26, 0}, {80, 80}, b.ctx.icons.key);
    Text* cost = AddText(w, "TextKey", face, {38, 0}, {70, 70}, "1", board::Style(54));
    board::Outline(cost, 2.5f);
    save->textKey = cost;

    Text* owned = board::AddCounterPill(w, "TotalKeys", d.card, {0, -132}, 140, b.ctx.icons.key);
    board::Outline(owned, 1.5f);
    save->totalTextKey = owned;
    save->butShareVideo = AddShareVideo(b, d.card, -200, &save->textButUpVideo);
    b.page.mesSaveMeBox = d.root;
}

// Here the title, the key count and both button labels are stored in the page, not in
// MessageBuyKeys, which only receives the two presses. Code that fills in these texts therefore
// works on the page's fields.
void BuildNotEnoughKeys(MainPageBuild& b) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    mainui::Dialog d = mainui::AddDialog(w, "MesNotEnoughKey", b.dialogs, {360, 340}, c.card);
    auto* buy = d.root->AddComponent<MessageBuyKeys>();
    b.page.textNeedKeys = mainui::AddCardTitle(w, d.card, 340, "", c.orange);
    AddImage(w, "KeyGlow", d.card, {0, 50}, {200, 200}, board::Glow(), {1, 0.85f, 0.3f, 0.5f});
    AddImage(w, "Key", d.card, {0, 50}, {120, 120}, b.ctx.icons.key);
    Text* owned = board::AddCounterPill(w, "TotalKeys", d.card, {0, -40}, 140, b.ctx.icons.key);
    board::Outline(owned, 1.5f);
    b.page.textTotalKeySave = owned;
    // The buttons are 150 wide and centred at -82 and 82, which leaves a gap of 14 between them.
    OnClick(AddLabelButton(w, "ButtonApply", d.card, {-82, -118}, {150, 60}, c.green,
                           &b.page.textButApply),
            buy, &MessageBuyKeys::ButtonApply);
    OnClick(AddLabelButton(w, "ButtonCancel", d.card, {82, -118}, {150, 60}, c.red,
                           &b.page.textButCancel),
            buy, &MessageBuyKeys::ButtonCancel);
    b.page.mesNotEnoughKey = d.root;
}

// As with the missing keys, the texts belong to the page and the component only handles closing.
void BuildBonusFirst(MainPageBuild& b) {
    World& w = b.w;
    const mainui::Palette& c = mainui::Colors();
    mainui::Dialog d = mainui::AddDialog(w, "BonusFirstBox", b.dialogs, {380, 400}, c.card);
    auto* bonus = d.root->AddComponent<MessageBonusFirst>();
    b.page.textTitleBonusFirst = mainui::AddCardTitle(w, d.card, 400, "", c.green);
    // The rays are created before the coin and the board so that they lie behind them.
    AddImage(w, "Rays", d.card, {0, 82}, {300, 300}, board::Rays(), {1, 0.9f, 0.5f, 0.45f});
    AddImage(w, "Coin", d.card, {-56, 90}, {110, 110}, b.ctx.icons.coin);
    // The list of item icons may be empty, and reading its first element would then be invalid;
    // the dialog is built without the board picture in that case.
    if (!b.ctx.icons.items.empty())
        AddImage(w, "Board", d.card, {60, 90}, {120, 120}, b.ctx.icons.items[0]);
    Text* content = AddText(w, "TextContent", d.card, {0, -38}, {330, 110}, "",
                            board::Style(22, Color::white(), false));
    // Wrapping comes first and shrinking second: the text breaks into lines within 330 by 110 and
    // may go down from 22 to 12 if it is still too long.
    content->wrap = true;
    content->bestFit = true;
    content->minSize = 12;
    b.page.textContentBonusFirst = content;
    OnClick(AddLabelButton(w, "ButtonClose", d.card, {0, -140}, {200, 64}, c.green,
                           &b.page.textButtonBonusFirst),
            bonus, &MessageBonusFirst::ButtonCloseBox);
    b.page.bonusFirstBox = d.root;
}

}  // namespace

// BuildPause stores the pause dialog in page.mesPauseGame, which BuildLanguageList copies, so call
// this before BuildMenuDialogs.
void BuildRunDialogs(MainPageBuild& b) {
    BuildPause(b);
    BuildSaveMe(b);
    BuildNotEnoughKeys(b);
    BuildBonusFirst(b);
}

}  // namespace qv

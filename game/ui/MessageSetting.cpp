/*
 * Runs the settings dialog over values held in Modules, plus the location switch held in Location.
 * StartShowMessage fills the captions, the value labels and the slider. Most toggles then change
 * their value and finish in Changed, which relabels, saves and plays the button sound. The music
 * toggle and the slider follow their own order of steps. The privacy button builds its web address
 * from the configured links.
 */
#include "game/ui/MessageSetting.h"

#include "engine/platform/Location.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/state/Modules.h"
#include "game/ui/MessageBox.h"
#include "server/protocol/ScoreProtocol.h"

namespace qv {

namespace {

// Only 1 reads as on; any other stored value reads as off.
const std::string& OnOff(int value) {
    const int lang = Modules::indexLanguage;
    return value == 1 ? AllLanguages::menuOn[lang] : AllLanguages::menuOff[lang];
}

// A larger value means fewer effects: 2 reads as low, 1 as medium, and 0 or anything else as high.
const std::string& EffectLevel(int value) {
    const int lang = Modules::indexLanguage;
    if (value == 2) return AllLanguages::menuLow[lang];
    if (value == 1) return AllLanguages::menuMedium[lang];
    return AllLanguages::menuHigh[lang];
}

// The ending that PrivacyPolicyAddress cuts from Modules::linkChange to get the base address. It
// has to match exactly, including case, or nothing is cut.
constexpr const char* kChangeLinkPath = "Others/ChangeLink.php";

}  // namespace

void MessageSetting::RegisterMethods(MethodRegistry<MessageSetting>& r) {
    r.Add("StartShowMessage", &MessageSetting::StartShowMessage)
        .Add("ButtonLanguageClick", &MessageSetting::ButtonLanguageClick)
        .Add("ButtonVolumeBGClick", &MessageSetting::ButtonVolumeBGClick)
        .Add("ButtonVolumeATClick", &MessageSetting::ButtonVolumeATClick)
        .Add("ButtonReducedEffects", &MessageSetting::ButtonReducedEffects)
        .Add("SliderSensitivity", &MessageSetting::SliderSensitivity)
        .Add("ButtonCountryEnemy", &MessageSetting::ButtonCountryEnemy)
        .Add("ButtonCurvedWorld", &MessageSetting::ButtonCurvedWorld)
        .Add("ButtonUseLocation", &MessageSetting::ButtonUseLocation)
        .Add("ButtonPrivacyPolicy", &MessageSetting::ButtonPrivacyPolicy)
        .Add("ButtonQuitGame", &MessageSetting::ButtonQuitGame)
        .Add("ButtonCloseMessage", &MessageSetting::ButtonCloseMessage);
}

// Captions are set here and not in ShowValues, so this has to run again before they follow a
// change of language.
void MessageSetting::StartShowMessage() {
    openedFrame_ = Time::frameCount();
    const int lang = Modules::indexLanguage;
    // An index outside the list, or an empty slot in it, leaves the flag that is already showing.
    if (UIImage* flag = iconFlag.get())
        if (lang >= 0 && lang < static_cast<int>(AllLanguages::listIconLang.size()) &&
            AllLanguages::listIconLang[lang])
            flag->sprite = AllLanguages::listIconLang[lang];
    LabelFonts::SetFontA(textTitle.get(), AllLanguages::menuSetting[lang]);
    LabelFonts::SetFontA(textLanguage.get(), AllLanguages::menuLanguage[lang]);
    LabelFonts::SetFontA(textBGMusic.get(), AllLanguages::menuBGMusic[lang]);
    LabelFonts::SetFontA(textAGMusic.get(), AllLanguages::menuActionSound[lang]);
    LabelFonts::SetFontA(textLevelEffect.get(), AllLanguages::menuLevelEffect[lang]);
    LabelFonts::SetFontA(textSkyEffect.get(), AllLanguages::menuSkyEffect[lang]);
    LabelFonts::SetFontA(textSensitivity.get(), AllLanguages::menuSensitivity[lang]);
    LabelFonts::SetFontA(textCompetitor.get(), AllLanguages::menuCompititor[lang]);
    LabelFonts::SetFontA(textCurvedWorld.get(), AllLanguages::menuCurvedWorld[lang]);
    LabelFonts::SetFontA(textUseLocation.get(), AllLanguages::menuUseLocation[lang]);
    LabelFonts::SetFontA(textButtonPrivacyPolicy.get(), AllLanguages::menuPrivacyPolicy[lang]);
    LabelFonts::SetFontA(textButtonQuitGame.get(), AllLanguages::menuQuitGame[lang]);
    ShowValues();
    // Placing the knob must not count as a change by the player, hence the call without
    // notification. A stored 75 puts the slider at 0.75.
    if (Slider* slider = sliderSensitivity.get())
        slider->SetValueWithoutNotify(static_cast<float>(Modules::valueSensitivity) / 100.0f);
}

// Reads every value back from its owner, so a handler must change the setting before calling this.
void MessageSetting::ShowValues() {
    const int lang = Modules::indexLanguage;
    const auto& codes = AllLanguages::listLangShort;
    LabelFonts::SetFontA(valueLanguage.get(),
                         lang >= 0 && lang < static_cast<int>(codes.size()) ? codes[lang] : "");
    LabelFonts::SetFontA(valueVolumeBG.get(), OnOff(Modules::volumeBackground));
    LabelFonts::SetFontA(valueVolumeAT.get(), OnOff(Modules::volumeAction));
    LabelFonts::SetFontA(valueReducedEffect.get(), EffectLevel(Modules::reducedEffect));
    LabelFonts::SetFontA(valueSkyEffect.get(), OnOff(Modules::skyEffect));
    LabelFonts::SetFontA(valueCountryEnemy.get(), Modules::countryEnemy == 1
                                                      ? AllLanguages::menuCountry[lang]
                                                      : AllLanguages::menuFriend[lang]);
    LabelFonts::SetFontA(valueCurvedWorld.get(), OnOff(Modules::curvedWorld));
    LabelFonts::SetFontA(valueUseLocation.get(), OnOff(Location::isEnabledByUser() ? 1 : 0));
}

// Relabel and store, then the button sound, which so follows the new sound setting.
void MessageSetting::Changed() {
    ShowValues();
    Modules::SaveSettingValue();
    page::ButtonSound();
}

void MessageSetting::Update() {
    // The Escape press that was down when the dialog opened would otherwise close it in the same
    // frame.
    if (openedFrame_ == Time::frameCount()) return;
    if (dialog::DialogTakesBackKey()) ButtonCloseMessage();
}

void MessageSetting::ButtonLanguageClick() {
    page::ButtonSound();
    GameObject* list = listLanguages.get();
    if (!list) return;
    dialog::Open(list);
    list->SendMessage("StartShowMessage");
}

void MessageSetting::ButtonVolumeBGClick() {
    Modules::volumeBackground = Modules::volumeBackground == 1 ? 0 : 1;
    ShowValues();
    Modules::SaveSettingValue();
    // The loop call comes after the flag has changed, so it runs with the new value in place. It
    // sits between the save and the button sound, which is why the steps of Changed are written
    // out here. Without a main camera the setting is still stored.
    if (Camera* camera = Camera::main())
        Modules::PlayAudioClipLoop(Modules::audioBackgrond, &camera->transform());
    page::ButtonSound();
}

void MessageSetting::ButtonVolumeATClick() {
    Modules::volumeAction = Modules::volumeAction == 1 ? 0 : 1;
    Changed();
}

void MessageSetting::ButtonReducedEffects() {
    // Low (2) → Medium (1) → High (0) → Low.
    const int v = Modules::reducedEffect;
    // A value outside the cycle rejoins it at 2: a stored 7 becomes 2 on the first press.
    Modules::reducedEffect = v == 2 ? 1 : v == 1 ? 0 : 2;
    Changed();
}

void MessageSetting::SliderSensitivity(float value) {
    // Rounds to the nearest whole percent where a plain cast would cut off: 0.756 gives 75.6 and
    // is stored as 76, not 75. Changed is not used, so dragging plays no button sound and rewrites
    // no labels.
    Modules::valueSensitivity = static_cast<int>(std::nearbyint(value * 100.0f));
    Modules::UpdateValueSensitivity();
    Modules::SaveSettingValue();
}

void MessageSetting::ButtonCountryEnemy() {
    Modules::countryEnemy = Modules::countryEnemy == 0 ? 1 : 0;
    Changed();
}

void MessageSetting::ButtonCurvedWorld() {
    Modules::curvedWorld = Modules::curvedWorld == 1 ? 0 : 1;
    const bool on = Modules::curvedWorld == 1;
    // The scene object is optional; the render setting follows the flag with or without it.
    if (GameObject* bend = curvedWorld.get()) bend->SetActive(on);
    RenderSettings::curve().enabled = on;  // straight at once, not from the next launch
    Changed();
}

void MessageSetting::ButtonUseLocation() {
    // This flag is not a Modules value, so it is flipped through Location's setter, and ShowValues
    // reads it back from there.
    Location::SetEnabledByUser(!Location::isEnabledByUser());
    Changed();
}

// A configured linkPrivacyPolicy wins and is returned as it stands, with no language added.
// Otherwise the address is the base taken from linkChange, then the policy path, then the language
// code.
std::string MessageSetting::PrivacyPolicyAddress() const {
    if (!linkPrivacyPolicy.empty()) return linkPrivacyPolicy;
    std::string base = Modules::linkChange;
    const std::string suffix = kChangeLinkPath;
    // The size test comes first because the subtraction is unsigned and would wrap around for a
    // short address. A link ending in "/Others/ChangeLink.php" keeps its slash, since the suffix
    // starts after it; a link with another ending is used whole.
    if (base.size() >= suffix.size() &&
        base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0)
        base.erase(base.size() - suffix.size());
    const int lang = Modules::indexLanguage;
    const auto& codes = AllLanguages::listLangShort;
    // An index outside the list falls back to EN, which gives an address ending in "?lang=EN".
    const std::string code =
        lang >= 0 && lang < static_cast<int>(codes.size()) ? codes[lang] : "EN";
    return base + protocol::kPrivacyPolicy + "?lang=" + code;
}

void MessageSetting::ButtonPrivacyPolicy() {
    page::ButtonSound();
    Application::OpenURL(PrivacyPolicyAddress());
}

void MessageSetting::ButtonQuitGame() {
    page::ButtonSound();
    Application::Quit();
}

// Nothing is saved on closing, because the handlers store each Modules setting as they change it.
void MessageSetting::ButtonCloseMessage() {
    page::ButtonSound();
    page::CloseDialog(gameObject());
}

}  // namespace qv

#pragma once
// The settings dialog: music, sound effects, graphics level, the sky effect
// (shown only), whose scores are the run's targets, the curved world, the
// swipe sensitivity, the language list, the privacy policy and quitting.
// Every change is stored at once.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class Slider;
struct Sprite;
class Text;
class UIImage;

class MessageSetting : public Component {
    QV_COMPONENT(MessageSetting)
public:
    Ref<Text> valueLanguage, valueVolumeBG, valueVolumeAT, valueReducedEffect, valueSkyEffect,
        valueCountryEnemy, valueCurvedWorld, valueUseLocation;
    Ref<UIImage> iconFlag;
    Ref<Slider> sliderSensitivity;
    Ref<GameObject> listLanguages;
    Ref<GameObject> curvedWorld;
    Ref<Text> textTitle, textLanguage, textBGMusic, textAGMusic, textLevelEffect, textSkyEffect,
        textSensitivity, textCompetitor, textCurvedWorld, textButtonPrivacyPolicy,
        textButtonQuitGame, textUseLocation;
    // The privacy-policy page; empty means the one on the change-link server.
    std::string linkPrivacyPolicy;

    template <class V>
    void Reflect(V& v) {
        v("valueLanguage", valueLanguage)("valueVolumeBG", valueVolumeBG)(
            "valueVolumeAT", valueVolumeAT)("valueReducedEffect", valueReducedEffect)(
            "valueSkyEffect", valueSkyEffect)("valueCountryEnemy", valueCountryEnemy)(
            "valueCurvedWorld", valueCurvedWorld)("iconFlag", iconFlag)(
            "sliderSensitivity", sliderSensitivity)("listLanguages", listLanguages)("curvedWorld",
                                                                                    curvedWorld);
        v("textTitle", textTitle)("textLanguage", textLanguage)("textBGMusic", textBGMusic)(
            "textAGMusic", textAGMusic)("textLevelEffect", textLevelEffect)(
            "textSkyEffect", textSkyEffect)("textSensitivity", textSensitivity)(
            "textCompetitor", textCompetitor)("textCurvedWorld", textCurvedWorld)(
            "textButtonPrivacyPolicy", textButtonPrivacyPolicy)(
            "textButtonQuitGame", textButtonQuitGame)("linkPrivacyPolicy", linkPrivacyPolicy);
        v("valueUseLocation", valueUseLocation)("textUseLocation", textUseLocation);
    }
    static void RegisterMethods(MethodRegistry<MessageSetting>& r);

    void Update() override;

    void StartShowMessage();
    void ButtonLanguageClick();
    void ButtonVolumeBGClick();
    void ButtonVolumeATClick();
    void ButtonReducedEffects();
    void SliderSensitivity(float value);
    void ButtonCountryEnemy();
    void ButtonCurvedWorld();
    // The country comes from the device's position from the next launch on.
    void ButtonUseLocation();
    void ButtonPrivacyPolicy();
    void ButtonQuitGame();
    void ButtonCloseMessage();

    // The address ButtonPrivacyPolicy opens.
    std::string PrivacyPolicyAddress() const;

private:
    void ShowValues();
    void Changed();
    long openedFrame_ = -1;
};

}  // namespace qv

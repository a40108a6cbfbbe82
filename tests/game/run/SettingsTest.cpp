// The settings and rating dialogs on the real main scene: every control, what
// is stored, what survives a restart and what a damaged setting falls back to.
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/localization/AllLanguages.h"
#include "game/run/RunFixture.h"
#include "game/ui/MessageSetting.h"

namespace qv {
namespace {

class SettingsTest : public RunFixture {
protected:
    // Goes through the menu's own button and gives the dialog time to open before anything in it
    // is pressed. The pointer belongs to the current host, so it must be fetched again after
    // another Launch.
    MessageSetting* OpenSettings() {
        TapObject(Child(Modules::containMainGame, "ButtonSetting"));
        RunFor(0.4);
        EXPECT_TRUE(Shown(Page()->mesSetting));
        return Page()->mesSetting->GetComponent<MessageSetting>();
    }
    // The row that shows a value is the button of its setting.
    void Press(const Ref<Text>& value) {
        // The button is two levels above the value's text, so this depends on how the scene nests
        // its rows.
        TapObject(value->transform().parent()->parent()->gameObject());
    }
    static const std::string& Shows(const Ref<Text>& value) { return value->text; }

    // Compares the clip as well, so music or another effect still playing does not count as the
    // button's sound.
    bool ButtonSoundPlaying() {
        for (const Ref<AudioSource>& s : Modules::audioSource)
            if (s && s->isPlaying() && s->clip() == Modules::audioButton) return true;
        return false;
    }
    // Stops what is still playing, so that the sound of an earlier tap is not taken for that of
    // the press under test.
    void Quiet() {
        for (const Ref<AudioSource>& s : Modules::audioSource)
            if (s) s->Stop();
    }
    // Call it once the host is gone, since its shutdown flushes the values. A file that cannot be
    // opened reads as an empty string.
    std::string PrefsText() {
        std::ifstream in(dir_ + "/prefs.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is written out before the next Launch reads it.
    void WritePrefs(const std::string& text) { std::ofstream(dir_ + "/prefs.txt") << text; }
};

// The opening fade over a menu that is already built must not swallow the first taps.
TEST_F(SettingsTest, MenuTakesTapsWhileTheOpeningFadeStillShows) {
    // Settles for 0.3 seconds instead of the usual 1.3, so the fade is still there.
    Launch(false, 0.3);
    // Without the fade still in the scene, the tap that follows would prove nothing.
    ASSERT_NE(world().Find("EffectPanel"), nullptr);
    OpenSettings();
}

// The stored level is 0 for high, 1 for medium and 2 for low, and a press goes from 0 to 2, then
// counts down to 1 and 0.
TEST_F(SettingsTest, ThreePressesOfTheEffectsButtonPassLowAndMediumBackToHigh) {
    Launch();
    MessageSetting* setting = OpenSettings();
    EXPECT_EQ(Shows(setting->valueReducedEffect), AllLanguages::menuHigh[0]);
    const std::pair<int, const TextTable*> steps[] = {
        {2, &AllLanguages::menuLow}, {1, &AllLanguages::menuMedium}, {0, &AllLanguages::menuHigh}};
    for (const auto& [level, label] : steps) {
        Press(setting->valueReducedEffect);
        EXPECT_EQ(Modules::reducedEffect, level);
        EXPECT_EQ(Shows(setting->valueReducedEffect), (*label)[0]);
    }
}

TEST_F(SettingsTest, EveryToggleIsStoredAtOnceAndSurvivesARestart) {
    Launch();
    MessageSetting* setting = OpenSettings();
    Press(setting->valueVolumeBG);
    Press(setting->valueVolumeAT);
    Press(setting->valueCountryEnemy);
    Press(setting->valueCurvedWorld);
    Press(setting->valueReducedEffect);
    // The slider runs on a fraction, while the setting is kept as a whole number: 0.8 is stored as
    // 80.
    setting->sliderSensitivity->SetValue(0.8f);
    EXPECT_EQ(Shows(setting->valueVolumeBG), AllLanguages::menuOff[0]);
    EXPECT_EQ(Shows(setting->valueCountryEnemy), AllLanguages::menuFriend[0]);
    EXPECT_FALSE(setting->curvedWorld->activeSelf());
    EXPECT_FALSE(RenderSettings::curve().enabled);
    // The music restarted silent on the main camera.
    AudioSource* music = Page()->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->volume(), 0);

    Launch();  // a new process on the same data
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::volumeAction, 0);
    EXPECT_EQ(Modules::countryEnemy, 0);
    EXPECT_EQ(Modules::curvedWorld, 0);
    EXPECT_EQ(Modules::reducedEffect, 2);
    EXPECT_EQ(Modules::valueSensitivity, 80);
    // A higher sensitivity needs a shorter swipe: 80 gives 44 here, while the default of 60 gives
    // 48.
    EXPECT_FLOAT_EQ(Page()->minSwipeDistX, 44);
    // The earlier pointer went with the host that Launch replaced, so the dialog is opened and
    // fetched anew.
    setting = OpenSettings();
    EXPECT_EQ(Shows(setting->valueVolumeAT), AllLanguages::menuOff[0]);
    EXPECT_EQ(Shows(setting->valueReducedEffect), AllLanguages::menuLow[0]);
    EXPECT_NEAR(setting->sliderSensitivity->value(), 0.8f, 1e-6);
}

TEST_F(SettingsTest, ADamagedOrMissingSettingReadsAsItsDefault) {
    Launch();
    MessageSetting* setting = OpenSettings();
    // Neither stored value is a default: the sensitivity becomes 20 and the music is switched off.
    // Getting 60 and 1 back later can therefore only be the fallback.
    setting->sliderSensitivity->SetValue(0.2f);
    Press(setting->valueVolumeBG);
    host_.reset();  // flushed on the way out
    // A hand edit of one value (its check copy no longer matches) and a lost line.
    std::string text = PrefsText();
    // A pattern that matches nothing would leave the text as it was without any error, so the line
    // is checked first.
    ASSERT_NE(text.find("SaveSensitivity = 20"), std::string::npos);
    // 95 is a plausible sensitivity, so the number alone does not give the edit away; the check
    // copy does.
    text = std::regex_replace(text, std::regex("SaveSensitivity = 20"), "SaveSensitivity = 95");
    text = std::regex_replace(text, std::regex("s SaveSetVolumeBG = [^\n]*\n"), "");
    WritePrefs(text);

    Launch();
    EXPECT_EQ(Modules::valueSensitivity, 60);
    EXPECT_FLOAT_EQ(Page()->minSwipeDistX, 48);
    EXPECT_EQ(Modules::volumeBackground, 1);
}

TEST_F(SettingsTest, TheButtonSoundFollowsTheNewSoundSetting) {
    Launch();
    MessageSetting* setting = OpenSettings();
    Quiet();
    Press(setting->valueVolumeAT);  // off: this press is already silent
    EXPECT_EQ(Modules::volumeAction, 0);
    EXPECT_FALSE(ButtonSoundPlaying());
    // The new setting takes effect before the sound is played, so the press that turns sounds on
    // is already heard.
    Press(setting->valueVolumeAT);
    EXPECT_TRUE(ButtonSoundPlaying());
}

TEST_F(SettingsTest, PrivacyPolicyOpensItsAddressQuitEndsTheGameAndBackCloses) {
    Launch();
    MessageSetting* setting = OpenSettings();
    TapObject(Child(Page()->mesSetting, "ButtonPrivacyPolicy"));
    // The fixture's opener records the address instead of passing it to a browser.
    ASSERT_EQ(openedUrls_.size(), 1u);
    EXPECT_EQ(openedUrls_[0], setting->PrivacyPolicyAddress());
    EXPECT_NE(openedUrls_[0].find("Others/PrivacyPolicy.html"), std::string::npos);
    EXPECT_EQ(openedUrls_[0].find("ChangeLink"), std::string::npos);

    Key(Key::Escape);
    RunFor(0.5);
    EXPECT_FALSE(Shown(Page()->mesSetting));

    OpenSettings();
    TapObject(Child(Page()->mesSetting, "ButtonQuitGame"));
    // The request is shared state that outlives the host; the fixture's TearDown clears it for the
    // next test.
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(SettingsTest, RatingOpensTheStoreLinkOnceAndIsNotProposedAgain) {
    Launch();
    TapObject(Child(Modules::containMainGame, "ButtonRate"));
    RunFor(0.4);
    ASSERT_TRUE(Shown(Page()->rateBox));
    TapObject(Child(Page()->rateBox, "ButtonRate"));
    ASSERT_EQ(openedUrls_.size(), 1u);
    EXPECT_EQ(openedUrls_[0], Modules::linkChange + "?index=0");
    EXPECT_EQ(Modules::clickRate, 1);
    RunFor(0.5);
    EXPECT_FALSE(Shown(Page()->rateBox));

    // From the third launch on the menu proposes the rating, unless it was rated.
    Launch();
    Launch();
    Launch();
    // Makes sure the launches are enough for a proposal; with fewer, the box would stay closed
    // whether or not the game had been rated.
    ASSERT_GT(Modules::totalUseGame, 2);
    // The same wait after which the next test finds the box open.
    RunFor(1.5);
    EXPECT_FALSE(Shown(Page()->rateBox));
}

TEST_F(SettingsTest, TheRatingIsProposedFromTheThirdLaunchWhileTheMenuIsFree) {
    Launch();
    Launch();
    Launch();
    // The data directory starts empty and each launch adds one to the count, so the third brings
    // it to 3.
    ASSERT_EQ(Modules::totalUseGame, 3);
    RunFor(1.5);
    EXPECT_TRUE(Shown(Page()->rateBox));
    TapObject(Child(Page()->rateBox, "ButtonClose"));
    RunFor(0.5);
    EXPECT_FALSE(Shown(Page()->rateBox));
    // Closing the box is not rating, which would have set this to 1.
    EXPECT_EQ(Modules::clickRate, 0);
}

}  // namespace
}  // namespace qv

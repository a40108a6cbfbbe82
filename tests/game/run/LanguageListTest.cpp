// The language list over the settings dialog on the real main scene: its rows,
// a choice relabelling every open page at once, and the back key.
#include "content/ui/MenuTagline.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Widgets.h"
#include "game/localization/AllLanguages.h"
#include "game/localization/ButtonLanguage.h"
#include "game/localization/MessageListLanguage.h"
#include "game/run/RunFixture.h"
#include "game/state/SaveLoadData.h"
#include "game/ui/MessagePauseGame.h"
#include "game/ui/MessageSetting.h"

namespace qv {
namespace {

// Opens the settings dialog and the language list over it by tapping, as a player would, then
// checks the rows, the stored choice and the labels of other pages. OpenList needs the settings
// dialog open, and Choose needs the list open, so the helpers are called in that order. A language
// is known by its index, which is also its row's position and its place in the AllLanguages
// tables.
class LanguageListTest : public RunFixture {
protected:
    MessageSetting* Settings() { return Page()->mesSetting->GetComponent<MessageSetting>(); }
    GameObject* List() { return Settings()->listLanguages.get(); }

    void OpenSettings() {
        TapObject(Child(Modules::containMainGame, "ButtonSetting"));
        RunFor(0.4);
        ASSERT_TRUE(Shown(Page()->mesSetting));
    }
    void OpenList() {
        // The value label sits two levels below the object that takes the tap, hence the two
        // parents.
        TapObject(Settings()->valueLanguage->transform().parent()->parent()->gameObject());
        RunFor(0.4);
        ASSERT_NE(List(), nullptr);
        ASSERT_TRUE(List()->activeInHierarchy());
    }
    std::vector<GameObject*> Rows() {
        std::vector<GameObject*> rows;
        GameObject* content = List()->GetComponent<MessageListLanguage>()->contentList.get();
        // Inactive children are not rows a player can see, so they are left out; the rest keep
        // their order, which Choose relies on.
        for (Transform* child : content->transform().children())
            if (child->gameObject()->activeInHierarchy()) rows.push_back(child->gameObject());
        return rows;
    }
    void Choose(int language) {
        std::vector<GameObject*> rows = Rows();
        // Guards the index below: with eleven rows, languages 0 to 10 are in range.
        ASSERT_EQ(rows.size(), 11u);
        TapObject(rows[static_cast<size_t>(language)]);
    }
    static std::string Stored() { return SaveLoadData::LoadData("SaveSetLanguage", true); }
};

TEST_F(LanguageListTest, EveryOpeningShowsOneRowPerLanguageInItsOwnScript) {
    Launch();
    OpenSettings();
    // The second opening would reveal rows added twice or left over from the first.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        OpenList();
        std::vector<GameObject*> rows = Rows();
        ASSERT_EQ(rows.size(), 11u);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(Child(rows[i], "Name")->GetComponent<Text>()->text,
                      AllLanguages::listLanguage[i]);
            EXPECT_EQ(Child(rows[i], "Avatar")->GetComponent<UIImage>()->sprite,
                      AllLanguages::listIconLang[i]);
            EXPECT_EQ(rows[i]->GetComponent<ButtonLanguage>()->indexLang, static_cast<int>(i));
        }
        TapObject(Child(List(), "ButtonClose"));
        RunFor(0.5);
        EXPECT_FALSE(List()->activeInHierarchy());
        EXPECT_TRUE(Shown(Page()->mesSetting));
    }
}

TEST_F(LanguageListTest, EachChoiceIsStoredAndRelabelsTheOpenPagesAtOnce) {
    Launch();
    OpenSettings();
    // These pointers are fetched once, before the loop, so the same label objects must be changed
    // in place. The pause dialog is checked although nothing here opens it.
    MessagePauseGame* pause = Page()->mesPauseGame->GetComponent<MessagePauseGame>();
    Text* tagline = Child(Modules::containMainGame, "Tagline")->GetComponent<Text>();
    // Each pass chooses a different language from the one before, so the labels have to change
    // every time, and the last pass ends on language 0.
    for (int language = 10; language >= 0; --language) {
        SCOPED_TRACE(AllLanguages::listLangShort[language]);
        OpenList();
        Choose(language);
        EXPECT_EQ(Modules::indexLanguage, language);
        EXPECT_EQ(Stored(), AllLanguages::listLangShort[language]);
        EXPECT_EQ(Settings()->textTitle->text, AllLanguages::menuSetting[language]);
        EXPECT_EQ(Settings()->valueLanguage->text, AllLanguages::listLangShort[language]);
        EXPECT_EQ(Settings()->textTitle->font, AllLanguages::listFontLangA[language]);
        EXPECT_EQ(pause->textSetting->text, AllLanguages::playSetting[language]);
        EXPECT_EQ(Page()->textTapToPlay->text, AllLanguages::menuTapToPlay[language]);
        // The list needs a moment to close, and the tagline is checked only after this wait,
        // unlike the labels above.
        RunFor(0.5);
        EXPECT_FALSE(List()->activeInHierarchy());
        EXPECT_EQ(tagline->text, MenuTagline::TextFor(language));
    }
}

TEST_F(LanguageListTest, AChoiceSurvivesARelaunchAndTheCurrentOneIsStoredAgain) {
    Launch();
    OpenSettings();
    OpenList();
    Choose(2);
    // The scene starts again here, so the settings dialog has to be opened afresh below.
    Launch();  // an English device: nothing adopted, the stored choice holds
    EXPECT_EQ(Modules::indexLanguage, 2);
    EXPECT_EQ(Modules::autoCheckLang, 1);

    OpenSettings();
    // Language 2 is already current. Deleting the stored value and blanking a label shows that
    // choosing it again still writes and relabels, and does not stop because nothing changed.
    PlayerPrefs::DeleteKey("SaveSetLanguage");
    Page()->textTapToPlay->text.clear();
    OpenList();
    Choose(2);
    EXPECT_EQ(Stored(), "FR");
    EXPECT_EQ(Page()->textTapToPlay->text, AllLanguages::menuTapToPlay[2]);
    RunFor(0.5);
    EXPECT_FALSE(List()->activeInHierarchy());
}

TEST_F(LanguageListTest, OneBackPressClosesTheListAndTheSettingsUnderIt) {
    Launch();
    OpenSettings();
    OpenList();
    // A single press has to close both dialogs while the game stays in the menu.
    Key(Key::Escape);
    RunFor(0.5);
    EXPECT_FALSE(List()->activeInHierarchy());
    EXPECT_FALSE(Shown(Page()->mesSetting));
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

}  // namespace
}  // namespace qv

/*
 * Runs the language list dialog. StartShowMessage rebuilds the rows from the tables of
 * AllLanguages, and ShowRow fills a row and ties its button to that row's own ButtonLanguage.
 * ChangeLanguage stores a choice, has the other pages relabel and closes the list, while
 * CloseListLanguage closes it without a change. Update does the latter when the dialog takes the
 * back key.
 */
#include "game/localization/MessageListLanguage.h"

#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/localization/AllLanguages.h"
#include "game/localization/ButtonLanguage.h"
#include "game/online/LabelFonts.h"
#include "game/state/Modules.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessagePauseGame.h"
#include "game/ui/MessageSetting.h"
#include "game/ui/PageMainGame.h"

namespace qv {

namespace {
constexpr const char* kTemplateRow = "Item";

template <class T>
T* Child(Transform& row, const char* name) {
    Transform* t = row.Find(name);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
}  // namespace

void MessageListLanguage::Update() {
    // The press that opened the list must not close it in the same frame.
    if (openedFrame_ == Time::frameCount()) return;
    if (dialog::DialogTakesBackKey()) CloseListLanguage();
}

void MessageListLanguage::StartShowMessage() {
    // Update compares against this frame: for a list opened in frame 120 the back key counts from
    // frame 121 on.
    openedFrame_ = Time::frameCount();
    const int lang = Modules::indexLanguage;
    if (lang >= 0 && lang < kLanguageCount)
        LabelFonts::SetFontA(textTitle.get(), AllLanguages::menuLanguage[lang]);
    GameObject* content = contentList.get();
    if (!content) return;
    Transform* item = content->transform().Find(kTemplateRow);
    // The rows of an earlier showing go; they leave the list now, not at the end of the frame.
    std::vector<Transform*> old;
    // The rows are gathered first, so that detaching them below cannot alter the list while it is
    // being walked. The template is spared because the new rows are copied from it.
    for (Transform* child : content->transform().children())
        if (child != item) old.push_back(child);
    for (Transform* child : old) {
        child->gameObject()->SetActive(false);
        child->SetParent(nullptr, false);
        Destroy(child->gameObject());
    }
    if (!item) return;
    const auto& names = AllLanguages::listLanguage;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i >= AllLanguages::listSupport.size() || !AllLanguages::listSupport[i]) continue;
        // Language 0 takes the template row itself. Later rows are copies of the template as it
        // stands by then, already filled, so ShowRow has to overwrite what differs.
        GameObject* row =
            i == 0 ? item->gameObject() : Instantiate(item->gameObject(), &content->transform());
        if (row) ShowRow(*row, static_cast<int>(i));
    }
}

void MessageListLanguage::ShowRow(GameObject& row, int language) {
    const auto& icons = AllLanguages::listIconLang;
    if (UIImage* flag = Child<UIImage>(row.transform(), "Avatar"))
        if (language < static_cast<int>(icons.size()) && icons[language])
            flag->sprite = icons[language];
    if (Text* name = Child<Text>(row.transform(), "Name")) {
        // Each name in its own script, so in the font of its own language.
        const auto& fonts = AllLanguages::listFontLangA;
        if (language < static_cast<int>(fonts.size()) && fonts[language])
            name->font = fonts[language];
        name->bold = true;
        name->text = AllLanguages::listLanguage[language];
    }
    if (auto* choice = row.GetComponent<ButtonLanguage>()) {
        choice->indexLang = language;
        choice->listLanguageBox = gameObject();
        // A copied row would still call the template's handler; each row calls its own.
        if (auto* button = row.GetComponent<Button>()) {
            button->onClick.RemoveAllListeners();
            // The handler holds a Ref and tests it on each click, so it does nothing once the
            // ButtonLanguage is gone.
            Ref<ButtonLanguage> ref(choice);
            button->onClick.AddListener([ref] {
                if (ButtonLanguage* b = ref.get()) b->ClickButton();
            });
        }
    }
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
    if (indexLang < 0 || indexLang >= static_cast<int>(AllLanguages::listLangShort.size())) return;
    // The index is set first because saving and the relabelling calls below take no language
    // argument; the new value has to be in place before they run.
    Modules::indexLanguage = indexLang;
    Modules::SaveSettingValue();
    if (GameObject* box = settingBox.get())
        if (auto* setting = box->GetComponent<MessageSetting>()) setting->StartShowMessage();
    if (GameObject* box = pauseBox.get())
        if (auto* pause = box->GetComponent<MessagePauseGame>()) pause->UpdateLanguages();
    if (PageMainGame* page = PageMainGame::Find()) page->ChangeAllLanguage();
    page::CloseDialog(gameObject());
    page::ButtonSound();
}

void MessageListLanguage::CloseListLanguage() {
    page::CloseDialog(gameObject());
    page::ButtonSound();
}

}  // namespace qv

#pragma once
// The pieces the main page's builder puts together, one file each.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"
#include "game/ui/PageMainGame.h"

namespace qv {

struct MainSceneContext;
class GameObject;
class Transform;
class World;

struct MainPageBuild {
    World& w;
    MainSceneContext& ctx;
    PageMainGame& page;
    Transform* canvas = nullptr;        // the page's screen canvas: menu and run layers
    Transform* dialogs = nullptr;       // a canvas above it for the dialogs
    GameObject* curvedWorld = nullptr;  // carries the world bend's controller
};

// A button that calls a page operation, found again by its handle at the press.
inline void OnClick(Button* button, PageMainGame& page, void (PageMainGame::*op)()) {
    if (!button) return;
    Ref<PageMainGame> ref(&page);
    button->onClick.AddListener([ref, op] {
        if (PageMainGame* p = ref.get()) (p->*op)();
    });
}
template <class T>
void OnClick(Button* button, T* target, void (T::*op)()) {
    if (!button || !target) return;
    Ref<T> ref(target);
    button->onClick.AddListener([ref, op] {
        if (T* t = ref.get()) (t->*op)();
    });
}

void BuildMainMenu(MainPageBuild& b);         // MainPageMenu.cpp
void BuildMainHud(MainPageBuild& b);          // MainPageHud.cpp
void BuildHudTemplates(MainPageBuild& b);     // MainPageTemplates.cpp
void BuildMenuScene(MainPageBuild& b);        // MainPageScene.cpp
void BuildRunDialogs(MainPageBuild& b);       // DialogsRun.cpp
void BuildMenuDialogs(MainPageBuild& b);      // DialogsMenu.cpp
void BuildBonusRoadPanels(MainPageBuild& b);  // BonusRoadPanels.cpp
void BuildRecordControls(MainPageBuild& b);   // MainPageRecording.cpp
void BuildRaceDialogs(MainPageBuild& b);      // RaceDialogs.cpp
void BuildRaceScreens(MainPageBuild& b);      // RaceScreens.cpp
void BuildGhostScreens(MainPageBuild& b);     // GhostScreens.cpp
void BuildLanguageList(MainPageBuild& b);     // DialogsLanguage.cpp, after the settings

}  // namespace qv

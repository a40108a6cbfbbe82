#pragma once
// What a page builder of the main scene works with: the world, the launch
// content, the resource holder and the six page containers, each with its
// "MainCamera" child and its screen canvas. Page builders run after this shell
// is built and before the scene's first frame.
#include "content/art/Icons.h"
#include "content/scenes/GameContent.h"
#include "engine/render/FontLibrary.h"

namespace qv {

class GameObject;
class ListResourcesGame;
class TerrainController;
class World;

struct MainScenePage {
    GameObject* container = nullptr;  // shown while the page is open; a Modules reference
    GameObject* camera = nullptr;     // the child "MainCamera": camera and page controller
    GameObject* canvas = nullptr;     // the page's screen UI, under the container
};

struct MainSceneContext {
    World& world;
    GameContent& content;
    GameObject* listResources = nullptr;     // Modules::listResources once loaded
    ListResourcesGame* resources = nullptr;  // its lists may still be added to
    art::GameIcons icons;

    MainScenePage mainGame;       // Modules::containMainGame
    MainScenePage heroConstruct;  // Modules::containHeroConstruct
    MainScenePage achievement;    // Modules::containAchievement
    MainScenePage shopItem;       // Modules::containShopItem
    MainScenePage highScore;      // Modules::containHighScore
    MainScenePage openBox;        // Modules::containOpenBox
    // The main page's camera rig, child "CamContent" of its container; the main
    // camera (tagged "MainCamera", with the track) sits under it.
    GameObject* camContent = nullptr;
    TerrainController* terrain = nullptr;
    GameObject* overlay = nullptr;  // a canvas above every page

    // Font A (titles, buttons) and B (body) of a language index; empty without fonts.
    LanguageFonts Fonts(int language) const;
};

}  // namespace qv

#pragma once
// A world holding the real content of the shop, character and mystery-box
// pages (built the way the main scene builds them), over a fresh saved-data
// directory and a fresh advertising SDK.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/art/Icons.h"
#include "content/boards/Hoverboards.h"
#include "content/characters/Characters.h"
#include "content/scenes/GameContent.h"
#include "content/scenes/MainSceneContext.h"
#include "content/ui/UiBuild.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/UISystem.h"
#include "game/hero/HeroController.h"
#include "game/hero/SkisController.h"
#include "game/services/DebugLog.h"
#include "game/services/HouseAds.h"
#include "game/state/StatePrefsFixture.h"

namespace qv {

class ShopFixture : public StatePrefsFixture {
protected:
    static constexpr float kStep = 0.02f;  // one frame is one physics step

    void SetUp() override {
        StatePrefsFixture::SetUp();
        Modules::LoadDataSave();  // a first launch: the save guard takes this device's key
        houseads::HouseAds::Reset();
        DebugLog::Clear();
        world = std::make_unique<World>();
        input = &world->AddSystem<Input>();
        world->AddSystem<UISystem>();
        ctx = std::make_unique<MainSceneContext>(MainSceneContext{
            .world = *world,
            .content = CurrentGameContent(),
            .listResources = nullptr,
            .resources = nullptr,
            .icons = art::BuildGameIcons(),
            .mainGame = Page("ContainMainGame", Modules::containMainGame),
            .heroConstruct = Page("ContainHeroConstruct", Modules::containHeroConstruct),
            .achievement = Page("ContainAchievement", Modules::containAchievement),
            .shopItem = Page("ContainShopItem", Modules::containShopItem),
            .highScore = {},
            .openBox = Page("ContainOpenBox", Modules::containOpenBox),
            .camContent = nullptr,
            .terrain = nullptr,
            .overlay = nullptr});
    }
    void TearDown() override {
        ctx.reset();
        world.reset();
        houseads::HouseAds::Reset();
        StatePrefsFixture::TearDown();
    }

    // The characters and boards the main page would have published.
    void ProvideCatalogue() {
        Modules::listHeroUse.clear();
        for (GameObject* hero : BuildCharacters(*world))
            Modules::listHeroUse.emplace_back(hero->GetComponent<HeroController>());
        Modules::listSkisUse.clear();
        for (GameObject* board : BuildHoverboards(*world))
            Modules::listSkisUse.emplace_back(board->GetComponent<SkisController>());
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kStep);
    }
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5)); }

    static Text* Label(GameObject* parent, const char* name) {
        GameObject* go = Modules::GetChildObject(parent, name);
        return go ? go->GetComponent<Text>() : nullptr;
    }

    std::unique_ptr<World> world;
    Input* input = nullptr;
    std::unique_ptr<MainSceneContext> ctx;

private:
    // A page container (a Modules reference) with its "MainCamera" and canvas, hidden.
    MainScenePage Page(const std::string& name, Ref<GameObject>& shared) {
        MainScenePage page;
        page.container = world->CreateObject(name);
        page.camera = world->CreateObject("MainCamera", &page.container->transform());
        page.camera->AddComponent<Camera>();
        page.canvas = CreateChildCanvas(*world, "Canvas", &page.container->transform());
        page.container->SetActive(false);
        shared = page.container;
        return page;
    }
};

}  // namespace qv

/*
 * Enters the main game scene directly and checks the state it is in after one frame. Enter stands
 * in for the loading scene by preparing a small pool and placing it in the hub before the scene
 * loads. The tests then follow references from the hub and the language tables to the pages,
 * cameras, clips, fonts and models, and watch the opening fade go away.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/startup/StartupFixture.h"
#include "game/state/ListResourcesGame.h"
#include "game/track/TerrainController.h"

namespace qv {
namespace {

class MainGameSceneTest : public StartupFixture {
protected:
    // The main scene after its first frame, entered as the loading scene leaves it.
    void Enter() {
        // Three segments are enough here. CallStart begins the build by hand, and the hub
        // reference must be set before LoadScene because no loading scene runs to do it.
        CreatePoolTerrains* pool = UseFixturePool(3);
        pool->CallStart();
        Modules::poolTerrains = pool->gameObject();
        world().LoadScene(kMainGameScene);
        Step();
    }
    // Gives null both when the hub holds no object and when that object lacks the component, so
    // callers assert on the result.
    ListResourcesGame* Resources() {
        GameObject* holder = Modules::listResources;
        return holder ? holder->GetComponent<ListResourcesGame>() : nullptr;
    }
};

TEST_F(MainGameSceneTest, FirstFrameHandsEveryResourceToTheTablesAndTheHub) {
    // The language has to be set before Enter, as it is during the scene's first launch that the
    // saved data picks it up and index 1 results.
    SetLanguage("Russian");  // adopted by the saved data on this first launch
    Enter();
    EXPECT_EQ(PlayerPrefs::GetInt("SaveTotalUseGame", 0), 1);
    ASSERT_EQ(Modules::indexLanguage, 1);
    ListResourcesGame* res = Resources();
    ASSERT_NE(res, nullptr);

    // One flag and two fonts per language, as every text table has one text.
    ASSERT_EQ(AllLanguages::listIconLang.size(), size_t(kLanguageCount));
    ASSERT_EQ(AllLanguages::listFontLangA.size(), size_t(kLanguageCount));
    ASSERT_EQ(AllLanguages::listFontLangB.size(), size_t(kLanguageCount));
    // Collects texture addresses, so it proves that the languages use separate texture objects; it
    // does not compare their pixels.
    std::set<const Texture*> flags;
    for (int i = 0; i < kLanguageCount; ++i) {
        ASSERT_TRUE(AllLanguages::listIconLang[i]) << i;
        flags.insert(AllLanguages::listIconLang[i]->texture.get());
        EXPECT_TRUE(AllLanguages::listFontLangA[i]) << i;
        EXPECT_TRUE(AllLanguages::listFontLangB[i]) << i;
    }
    EXPECT_EQ(flags.size(), size_t(kLanguageCount));
    // Japanese, Korean and Chinese draw from the CJK faces, the others from the Latin pair.
    EXPECT_EQ(AllLanguages::listFontLangA[1], AllLanguages::listFontLangA[0]);
    EXPECT_NE(AllLanguages::listFontLangA[7], AllLanguages::listFontLangA[0]);
    EXPECT_NE(AllLanguages::listFontLangB[8], AllLanguages::listFontLangB[0]);
    EXPECT_NE(AllLanguages::listFontLangA[0], AllLanguages::listFontLangB[0]);

    const auto& slots = ListResourcesGame::ClipSlots();
    EXPECT_EQ(slots.size(), 24u);
    // A slot pairs a pointer to a shared clip with a pointer to the member of ListResourcesGame
    // that supplies it. Comparing the two shows that the clip was handed over to the right place,
    // and the name check catches clips swapped at the source.
    for (const auto& slot : slots) {
        EXPECT_TRUE(*slot.shared) << slot.name;
        EXPECT_EQ(*slot.shared, res->*slot.own) << slot.name;
        // A failed EXPECT lets the loop go on, so this guard keeps a missing clip from being
        // dereferenced.
        if (*slot.shared) {
            EXPECT_EQ((*slot.shared)->name(), slot.name);
        }
    }
    ASSERT_FALSE(Modules::audioSource.empty());
    for (const Ref<AudioSource>& s : Modules::audioSource) EXPECT_TRUE(s);
    EXPECT_EQ(Modules::listIconItem.size(), 6u);
    EXPECT_EQ(Modules::listIconBonus.size(), 5u);
    EXPECT_TRUE(Modules::iconHeadStart && Modules::iconScoreBooster && Modules::iconAvatarNull);
    // Every mission item the daily missions name, and every letter a challenge word can hold.
    ASSERT_EQ(Modules::listMissions.size(), 5u);
    for (const ListMissionsClass& m : Modules::listMissions) {
        EXPECT_TRUE(m.icon);
        ASSERT_TRUE(m.model);
        EXPECT_TRUE(m.model->isTemplate());
        EXPECT_NE(m.model->GetComponent<MeshRenderer>(), nullptr);
    }
    ASSERT_EQ(Modules::listChallenge.size(), 26u);
    for (size_t i = 0; i < 26; ++i) {
        // The order counts as well as the content: index 0 must be "A" and index 25 must be "Z".
        EXPECT_EQ(Modules::listChallenge[i].value, std::string(1, static_cast<char>('A' + i)));
        EXPECT_TRUE(Modules::listChallenge[i].model);
    }

    Text* wait = res->textWaitAMoment;
    ASSERT_NE(wait, nullptr);
    // Text and font are both taken at index 1, so the label must follow the chosen language in
    // both; the font comes from the second list, not the first.
    EXPECT_EQ(wait->text, AllLanguages::menuWaitMoment[1]);
    EXPECT_EQ(wait->font, AllLanguages::listFontLangB[1]);
}

TEST_F(MainGameSceneTest, SixPagesWithTheirCamerasAndOnlyTheMainPageShown) {
    Enter();
    struct Page {
        // Being a reference to the hub's own field, it needs no copy of the Ref, but the hub must
        // outlive the table.
        const Ref<GameObject>& container;
        bool shown;
    };
    const Page pages[] = {
        {Modules::containMainGame, true},     {Modules::containHeroConstruct, false},
        {Modules::containAchievement, false}, {Modules::containShopItem, false},
        {Modules::containHighScore, false},   {Modules::containOpenBox, false}};
    for (const Page& p : pages) {
        GameObject* container = p.container;
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->activeSelf(), p.shown) << container->name();
        // Looks the camera up below its own page, since the name "MainCamera" is used once in each
        // of the six pages.
        GameObject* camera = Modules::GetChildObject(container, "MainCamera");
        ASSERT_NE(camera, nullptr) << container->name();
        EXPECT_NE(camera->GetComponent<Camera>(), nullptr) << container->name();
    }
    // The main camera carries the track, under the main page's "CamContent".
    GameObject* rig = Modules::GetChildObject(Modules::containMainGame, "CamContent");
    ASSERT_NE(rig, nullptr);
    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    // The hierarchy is checked as well as the component, so a main camera that belongs to another
    // page would fail.
    EXPECT_TRUE(main->transform().IsChildOf(&rig->transform()));
    EXPECT_NE(main->GetComponent<TerrainController>(), nullptr);

    // The pool is seen only with the main page.
    GameObject* pool = Modules::poolTerrains;
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->activeSelf());
    // No frame is stepped between these switches, so the pool has to follow the page's activation
    // immediately and not at some later update.
    Modules::containMainGame->SetActive(false);
    Modules::containShopItem->SetActive(true);
    EXPECT_FALSE(pool->activeSelf());
    Modules::containMainGame->SetActive(true);
    EXPECT_TRUE(pool->activeSelf());
}

TEST_F(MainGameSceneTest, OpeningFadeRemovesItself) {
    Enter();
    GameObject* panel = world().Find("EffectPanel");
    ASSERT_NE(panel, nullptr);
    auto* fade = panel->GetComponent<CanvasGroup>();
    ASSERT_NE(fade, nullptr);
    // One frame has passed in Enter, so the panel has barely begun to fade and still covers the
    // screen.
    EXPECT_GT(fade->alpha, 0.9f);
    RunFor(0.5);
    EXPECT_GT(fade->alpha, 0.05f);
    EXPECT_LT(fade->alpha, 0.95f);
    // About 1.2 seconds have now passed since entry. The lookup by name must find nothing, so the
    // panel has to be gone and not merely transparent.
    RunFor(0.7);
    EXPECT_EQ(world().Find("EffectPanel"), nullptr);
}

}  // namespace
}  // namespace qv

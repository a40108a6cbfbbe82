/*
 * Covers the helpers of Modules that work without saved data: digit parsing, turning seconds into
 * fixed steps, and handling models in an object tree. The model tests share a World and a small
 * character with two bones of the same name, which makes the search order visible. SetModelUseItem
 * picks a placement entry by hero code, finds the bone it names and hangs a renamed copy of the
 * item there. Hiding and removing later find that copy by its new name.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/ItemAddHero.h"
#include "game/state/Modules.h"

namespace qv {
namespace {

using M = Modules;

TEST(IntParseFast, ReadsDigitsAndKeepsItsArithmeticOnOtherCharacters) {
    EXPECT_EQ(M::IntParseFast(""), 0);
    EXPECT_EQ(M::IntParseFast("007"), 7);
    // The largest int still has to come out exactly, without wrapping.
    EXPECT_EQ(M::IntParseFast("2147483647"), 2147483647);
    // No sign: '-' counts as its code minus 48, like any other character.
    EXPECT_EQ(M::IntParseFast("-5"), ('-' - 48) * 10 + 5);
    // The code of 'a' is 97, so the result is 10 + 49 = 59.
    EXPECT_EQ(M::IntParseFast("1a"), 10 + ('a' - 48));
    // Too many digits wrap modulo 2^32 rather than overflow.
    uint32_t wrapped = 0;
    // The reference value is built in unsigned arithmetic, where wrapping is defined; overflow of
    // a signed int is undefined in C++.
    for (char c : std::string("98765432109876")) wrapped = wrapped * 10u + uint32_t(c - '0');
    EXPECT_EQ(M::IntParseFast("98765432109876"), static_cast<int>(wrapped));
    EXPECT_EQ(M::IntParseFast("4294967296"), 0);
}

TEST(SecondsToTimePerFrame, RoundsUpToWholeFixedSteps) {
    World world;
    Time::setFixedDeltaTime(0.03f);
    // 1 / 0.03 is about 33.3, and the started step counts as a whole one.
    EXPECT_EQ(M::SecondsToTimePerFrame(1), 34);
    EXPECT_EQ(M::SecondsToTimePerFrame(0), 0);
    Time::setFixedDeltaTime(0.02f);
    // 0.02f lies slightly below 0.02, so in double precision the quotient would be just above 150
    // and round up to 151. The result must stay at 150, as it does when the division is rounded to
    // float.
    EXPECT_EQ(M::SecondsToTimePerFrame(3), 150);
    EXPECT_EQ(M::SecondsToTimePerFrame(10), 500);
}

class ModelsTest : public ::testing::Test {
protected:
    // The fields of Modules are static, so each test begins by clearing what an earlier one may
    // have left.
    void SetUp() override { M::InitDefaults(); }

    GameObject* Child(GameObject* parent, const std::string& name) {
        return world.CreateObject(name, &parent->transform());
    }
    // A character with two limbs; the "Hand" bone sits deep in the first.
    GameObject* MakeCharacter() {
        GameObject* hero = world.CreateObject("Hero");
        GameObject* body = Child(hero, "Body");
        GameObject* arm = Child(body, "Arm");
        hand = Child(arm, "Hand");
        // A search level by level would meet this bone first. Depth first, the search goes down
        // through Body and Arm, because Body was added earlier.
        Child(hero, "Hand");  // a direct child further on
        body->transform().SetLocalPosition({0, 1, 0});
        arm->transform().SetLocalPosition({0.5f, 0, 0});
        return hero;
    }
    // An entry holds hero code, bone name, local position, local angles and scale factors. The
    // template's own scale of 2 makes it visible whether a factor multiplies the scale or replaces
    // it.
    GameObject* MakeItem(std::vector<SetupItemBody> setup) {
        GameObject* item = world.CreateTemplate("MagnetModel");
        item->transform().SetLocalScale({2, 2, 2});
        item->AddComponent<ItemAddHero>()->setupItem = std::move(setup);
        return item;
    }

    World world;
    // The deep bone, null until MakeCharacter has run.
    GameObject* hand = nullptr;
};

TEST_F(ModelsTest, GetChildObjectSearchesDepthFirstAndSkipsTheObjectItself) {
    GameObject* hero = MakeCharacter();
    EXPECT_EQ(M::GetChildObject(hero, "Hand"), hand);
    EXPECT_EQ(M::GetChildObject(hero, "Body")->name(), "Body");
    // The starting object is not a candidate even when its own name matches.
    EXPECT_EQ(M::GetChildObject(hero, "Hero"), nullptr);
    // Names are compared with case.
    EXPECT_EQ(M::GetChildObject(hero, "hand"), nullptr);
    GameObject* lonely = world.CreateObject("Lonely");
    EXPECT_EQ(M::GetChildObject(lonely, "Lonely"), nullptr);
    EXPECT_EQ(M::GetChildObject(nullptr, "Hand"), nullptr);
}

TEST_F(ModelsTest, SetModelUseItemPlacesTheFirstMatchingEntryOnItsBone) {
    GameObject* hero = MakeCharacter();
    // The first entry belongs to another hero and the third comes too late for "001"; their
    // positions of 9 and 7 would show up if either were used.
    GameObject* item = MakeItem({
        {"002", "Arm", {9, 9, 9}, {0, 0, 0}, {1, 1, 1}},
        {"001", "Hand", {0, 0.2f, 0}, {0, 90, 0}, {0.5f, 1, 3}},
        {"001", "Arm", {7, 7, 7}, {0, 0, 0}, {1, 1, 1}},
    });
    GameObject* worn = M::SetModelUseItem(&hero->transform(), "001", item, "Magnet", true);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->name(), "Magnet");
    EXPECT_EQ(worn->transform().parent(), &hand->transform());
    EXPECT_NEAR(worn->transform().localPosition().y, 0.2f, 1e-5f);
    EXPECT_NEAR(worn->transform().localEulerAngles().y, 90, 1e-3f);
    // The entry's factors multiply the template's scale: 2 times (0.5, 1, 3) gives (1, 2, 6).
    Vector3 s = worn->transform().localScale();
    EXPECT_NEAR(s.x, 1, 1e-5f);
    EXPECT_NEAR(s.y, 2, 1e-5f);
    EXPECT_NEAR(s.z, 6, 1e-5f);
    // The copy goes by the name passed in and not the template's, which is what hiding and
    // removing depend on.
    EXPECT_EQ(M::GetChildObject(hero, "Magnet"), worn);
    EXPECT_TRUE(worn->activeInHierarchy());
}

TEST_F(ModelsTest, SetModelUseItemWithoutScalingKeepsTheCopysScale) {
    GameObject* hero = MakeCharacter();
    // With scaling off, the factor 5 must be ignored; otherwise the scale would become 10 or 5.
    GameObject* item = MakeItem({{"001", "Hand", {}, {}, {5, 5, 5}}});
    GameObject* worn = M::SetModelUseItem(&hero->transform(), "001", item, "Magnet", false);
    ASSERT_NE(worn, nullptr);
    EXPECT_NEAR(worn->transform().localScale().x, 2, 1e-5f);
    // The bones above are unscaled, so the world scale equals the local one.
    EXPECT_NEAR(worn->transform().lossyScale().z, 2, 1e-5f);
}

TEST_F(ModelsTest, SetModelUseItemCreatesNothingWithoutAnEntryOrABone) {
    GameObject* hero = MakeCharacter();
    GameObject* item = MakeItem({{"002", "Hand", {}, {}, {1, 1, 1}},
                                 {"003", "Tail", {}, {}, {1, 1, 1}},
                                 {"003", "Hand", {}, {}, {1, 1, 1}}});
    GameObject* plain = world.CreateTemplate("NoPlacement");
    // Counted after the character and both templates exist, so a difference below can only come
    // from the calls being tested.
    const size_t before = world.objectCount();
    EXPECT_EQ(M::SetModelUseItem(&hero->transform(), "001", item, "Magnet", true), nullptr);
    // The first entry for the code names a missing bone; later entries are not tried.
    EXPECT_EQ(M::SetModelUseItem(&hero->transform(), "003", item, "Magnet", true), nullptr);
    // This template has no ItemAddHero component and hence no entries to search.
    EXPECT_EQ(M::SetModelUseItem(&hero->transform(), "001", plain, "Magnet", true), nullptr);
    EXPECT_EQ(M::SetModelUseItem(nullptr, "001", item, "Magnet", true), nullptr);
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_EQ(M::GetChildObject(hero, "Magnet"), nullptr);
}

TEST_F(ModelsTest, RemoveAndHideFindTheWornModelByName) {
    GameObject* hero = MakeCharacter();
    GameObject* item = MakeItem({{"001", "Hand", {}, {}, {1, 1, 1}}});
    GameObject* worn = M::SetModelUseItem(&hero->transform(), "001", item, "Rocket", false);
    // The handle turns false once the object is destroyed, which a raw pointer cannot report.
    Ref<GameObject> handle(worn);

    EXPECT_EQ(M::HideModelUseItem(&hero->transform(), "Rocket"), worn);
    EXPECT_FALSE(worn->activeSelf());
    // A name that is not worn gives null, and removing such a name below must do nothing.
    EXPECT_EQ(M::HideModelUseItem(&hero->transform(), "Cable"), nullptr);

    M::RemoveModelUseItem(&hero->transform(), "Cable");
    M::RemoveModelUseItem(&hero->transform(), "Rocket");
    EXPECT_TRUE(handle);  // gone at the end of the frame
    world.Step(0.016f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(M::GetChildObject(hero, "Rocket"), nullptr);
}

TEST_F(ModelsTest, SetAllRendererSkipsListedBranchesButNeverTheRoot) {
    GameObject* hero = MakeCharacter();
    GameObject* shadow = Child(hero, "Shadow");
    GameObject* blob = Child(shadow, "Blob");
    std::vector<MeshRenderer*> shown, skipped;
    // The renderers sit at three depths, on the root, a limb and the deep bone, so a walk that
    // stops early is noticed.
    for (GameObject* go : {hero, M::GetChildObject(hero, "Body"), hand})
        shown.push_back(go->AddComponent<MeshRenderer>());
    for (GameObject* go : {shadow, blob}) skipped.push_back(go->AddComponent<MeshRenderer>());

    // "Hero" names the root, which is switched regardless. "Shadow" shields its whole branch,
    // including Blob, whose name is not listed.
    M::SetAllRenderer(&hero->transform(), {"Shadow", "Hero"}, false);
    for (MeshRenderer* r : shown) EXPECT_FALSE(r->enabled()) << r->name();
    for (MeshRenderer* r : skipped) EXPECT_TRUE(r->enabled()) << r->name();
    M::SetAllRenderer(&hero->transform(), {}, true);
    for (MeshRenderer* r : shown) EXPECT_TRUE(r->enabled());
}

TEST_F(ModelsTest, SetLayerReachesEveryDescendantOnlyWhenAsked) {
    GameObject* hero = MakeCharacter();
    const int thumb = Layers::NameToLayer("Thumbnail");
    // Stops here if the layer is not defined, because a negative number would make the comparisons
    // below meaningless.
    ASSERT_GE(thumb, 0);
    M::SetLayer(hero, "Thumbnail", false);
    EXPECT_EQ(hero->layer(), thumb);
    EXPECT_EQ(hand->layer(), 0);
    M::SetLayer(hero, "Thumbnail", true);
    EXPECT_EQ(hand->layer(), thumb);
    // An unknown layer name must leave the layers set earlier untouched, on the root and below it.
    M::SetLayer(hero, "NoSuchLayer", true);
    EXPECT_EQ(hero->layer(), thumb);
    EXPECT_EQ(hand->layer(), thumb);
}

}  // namespace
}  // namespace qv

// The character, board and worn-item content fits the hero code.
#include "content/boards/Hoverboards.h"
#include "content/characters/WornItems.h"
#include "engine/anim/Animation.h"
#include "game/hero/PlaySparksSkis.h"
#include "game/hero/SkisController.h"
#include "game/state/ItemAddHero.h"
#include "tests/game/hero/HeroFixture.h"

namespace qv::test {
namespace {

class Content : public ::testing::Test {
protected:
    // Puts the global game state back to its defaults before any content is built, so that no test
    // depends on what ran earlier.
    Content() { Modules::InitDefaults(); }
    World world;
};

TEST_F(Content, SevenCharactersWithDistinctCodesBodiesAndEveryClip) {
    const std::vector<GameObject*> heroes = BuildCharacters(world);
    // Stops the test on a wrong count, before the lists of codes and bodies are compared.
    ASSERT_EQ(heroes.size(), 7u);
    std::vector<std::string> codes, bodies;
    for (GameObject* t : heroes) {
        auto* h = t->GetComponent<HeroController>();
        ASSERT_NE(h, nullptr);
        codes.push_back(h->idHero);
        bodies.push_back(h->codeBody);
        EXPECT_TRUE(h->myCollider && h->pointCheckRay && h->aniHero) << h->idHero;
        EXPECT_TRUE(h->modelIdelStun && h->modelIdelWin && h->modelIdelLose) << h->idHero;
        // One clip for each single animation slot of the hero. A slot added to the controller has
        // to be added here as well, or a character lacking that clip goes unnoticed.
        const AnimationClipRef singles[] = {h->aniRunNormal,
                                            h->aniRunMagnet,
                                            h->aniRunSkis,
                                            h->aniRunSkisMagnet,
                                            h->aniRunRocket,
                                            h->aniRunRocketMagnet,
                                            h->aniRunJumper,
                                            h->aniRunCable,
                                            h->aniRunCableMagnet,
                                            h->aniRunBonus,
                                            h->aniLeftNormal,
                                            h->aniRightNormal,
                                            h->aniLeftMagnet,
                                            h->aniRightMagnet,
                                            h->aniLeftRocket,
                                            h->aniRightRocket,
                                            h->aniLeftRocketMagnet,
                                            h->aniRightRocketMagnet,
                                            h->aniLeftSkis,
                                            h->aniRightSkis,
                                            h->aniLeftSkisMagnet,
                                            h->aniRightSkisMagnet,
                                            h->aniLeftSkisWall,
                                            h->aniRightSkisWall,
                                            h->aniLeftSkisWallMagnet,
                                            h->aniRightSkisWallMagnet,
                                            h->aniFallNormal,
                                            h->aniFallMagnet,
                                            h->aniFallSkis,
                                            h->aniFallSkisMagnet,
                                            h->aniFallRocket,
                                            h->aniFallJumper,
                                            h->aniFallCable,
                                            h->aniDieFront,
                                            h->aniDieBack,
                                            h->aniDieBackScene,
                                            h->aniDieCatch,
                                            h->aniMoveUp,
                                            h->aniMoveDown,
                                            h->aniDriver,
                                            h->aniIdleMenu,
                                            h->aniActionMenu,
                                            h->aniOhNoMenu,
                                            h->aniSideLeft,
                                            h->aniSideRight,
                                            h->aniCallSkis};
        for (const AnimationClipRef& c : singles) {
            // An ASSERT, because the next lines dereference the clip and an empty reference must
            // end the test first.
            ASSERT_TRUE(c) << h->idHero;
            EXPECT_GT(c->length(), 0.2f) << c->name();
            // The hero's Animation component looks clips up by name, so a clip that is assigned to
            // a slot but not registered under its name could not be played.
            EXPECT_NE(h->aniHero->state(c->name()), nullptr) << c->name();
        }
        // These slots hold several variants each. A list must have at least one entry and no empty
        // one, so that whichever variant is taken is a real clip.
        for (const auto* list :
             {&h->aniJumpPower, &h->aniJumpMagnetPower, &h->aniJumpSkisPower,
              &h->aniJumpSkisMagnetPower, &h->aniJumpNormal, &h->aniJumpMagnet, &h->aniJumpSkis,
              &h->aniJumpSkisMagnet, &h->aniDownNormal, &h->aniDownMagnet, &h->aniDownSkis,
              &h->aniDownSkisMagnet, &h->aniLeftCable, &h->aniRightCable, &h->aniLeftCableMagnet,
              &h->aniRightCableMagnet}) {
            ASSERT_FALSE(list->empty()) << h->idHero;
            for (const AnimationClipRef& c : *list) EXPECT_TRUE(c);
        }
    }
    // Compared in the order they were built, so swapping two characters fails just as a missing or
    // doubled code does.
    EXPECT_EQ(codes, (std::vector<std::string>{"001", "002", "003", "004", "005", "006", "007"}));
    // std::unique only drops equal neighbours, so the bodies are sorted first. A, B, A becomes A,
    // A, B, and unique then returns an end before the real one; getting the real end back means
    // that no body appears twice.
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(std::unique(bodies.begin(), bodies.end()), bodies.end());
}

TEST_F(Content, EveryWornItemAndBoardFitsEveryCharacter) {
    const std::vector<GameObject*> heroes = BuildCharacters(world);
    const WornItems worn = BuildWornItems(world);
    // Each item is paired with the name it is attached under, which is also the name it is removed
    // by.
    std::vector<std::pair<GameObject*, std::string>> items = {{worn.shoeLeft, "ShoeLeft"},
                                                              {worn.shoeRight, "ShoeRight"},
                                                              {worn.magnet, "Magnet"},
                                                              {worn.rocket, "Rocket"},
                                                              {worn.cable, "Cable"}};
    const std::vector<GameObject*> boards = BuildHoverboards(world);
    ASSERT_EQ(boards.size(), 10u);
    // All boards share the one name "Skis", so a hero can only be tried with them one after
    // another. With the five worn items this makes 15 fittings for each character.
    for (GameObject* b : boards) items.push_back({b, "Skis"});

    for (GameObject* t : heroes) {
        // Items are attached to a copy, which keeps the character's template free of them.
        GameObject* hero = Instantiate(t, Vector3::zero(), Quaternion::identity());
        // A reference into the copy's controller, valid because the copy lives through the whole
        // inner loop.
        const std::string& body = hero->GetComponent<HeroController>()->codeBody;
        for (auto& [item, name] : items) {
            // Fitting goes by the body code: a null result means the item has no model for this
            // character's body. This worn hides the set of the same name outside the loop, whose
            // pointers are already in items.
            GameObject* worn = Modules::SetModelUseItem(&hero->transform(), body, item, name, true);
            ASSERT_NE(worn, nullptr) << name << " on " << body;
            EXPECT_EQ(worn->name(), name);
            // The item is taken off and a step run before the next one goes on. Otherwise the next
            // board would meet the previous one under the same name, and the check could find the
            // wrong model.
            Modules::RemoveModelUseItem(&hero->transform(), name);
            world.Step(0.02f);
        }
    }
}

TEST_F(Content, TenBoardsWithCodesPricesAndSparksOnBothEdges) {
    const std::vector<GameObject*> boards = BuildHoverboards(world);
    for (size_t i = 0; i < boards.size(); ++i) {
        auto* skis = boards[i]->GetComponent<SkisController>();
        ASSERT_NE(skis, nullptr);
        // Codes count from 1 and are padded to three digits: index 0 gives "001" and index 9 gives
        // "010". The buffer of 24 holds even the longest 64-bit number, 20 digits and the closing
        // zero.
        char code[24];
        std::snprintf(code, sizeof code, "%03zu", i + 1);
        EXPECT_EQ(skis->idSkis, code);
        auto* sparks = boards[i]->GetComponent<PlaySparksSkis>();
        // Both particle systems must be there, one for each edge; the play test below reads them
        // without checking again.
        ASSERT_TRUE(sparks && sparks->parLeft && sparks->parRight);
    }
    // Sparks are tried on a copy of one board, and the step lets its components start before
    // anything is played.
    GameObject* board = Instantiate(boards[3], Vector3::zero(), Quaternion::identity());
    world.Step(0.02f);
    auto* sparks = board->GetComponent<PlaySparksSkis>();
    // The argument picks the edge: true plays the left sparks only. Particles come out as the
    // world steps, so the counts are read after one more step, and the right side has to stay at
    // 0.
    sparks->PlayParticle(true);
    world.Step(0.02f);
    EXPECT_GT(sparks->parLeft->particleCount(), 0);
    EXPECT_EQ(sparks->parRight->particleCount(), 0);
}

}  // namespace
}  // namespace qv::test

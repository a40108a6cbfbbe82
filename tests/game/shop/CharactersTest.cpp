// The character page on its real content and the real catalogue: prices and
// refusals on the price buttons, what a purchase stores, the board under the
// character last viewed, and the thumbnail strips.
#include <cmath>

#include "content/ui/CharactersPage.h"
#include "engine/core/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/ChangeImageClick.h"
#include "game/effects/RotateZModels.h"
#include "game/localization/AllLanguages.h"
#include "game/shop/ShopFixture.h"
#include "game/ui/ChangeMeshHoverboard.h"
#include "game/ui/ListCharacterUse.h"
#include "game/ui/PageConstructHero.h"

namespace qv {
namespace {

// Builds the character page over the catalogue and drives it through the methods behind its
// buttons, reading the results from labels, scene objects and the shared state in Modules.
// Starting prices, coins and owned lists are set before CallStart, so the page opens on them.
class CharactersTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        ProvideCatalogue();
        page = BuildCharactersPage(*ctx);
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use page
        // without checking it again.
        ASSERT_NE(page, nullptr);
        Modules::containHeroConstruct->SetActive(true);
        Frames(1);
    }
    // Searches the live catalogue, skipping empty references, and gives null for an unknown code;
    // callers dereference the result at once, so their codes must exist. A write through the
    // pointer reaches the page: costHero = 1000 on "002" appears as the label "1000".
    HeroController* Entry(const std::string& code) {
        for (const Ref<HeroController>& h : Modules::listHeroUse)
            if (h && h->idHero == code) return h.get();
        return nullptr;
    }
    // Leaves out children that are destroyed but still listed under the content. The others keep
    // their child order, so an index is one less than the code's number: boards[5] is "006". A
    // child without a ChangeImageClick would come out as null.
    std::vector<ChangeImageClick*> Thumbs(const Ref<GameObject>& content) {
        std::vector<ChangeImageClick*> out;
        for (Transform* t : content->transform().children())
            if (!t->gameObject()->isDestroyed())
                out.push_back(t->gameObject()->GetComponent<ChangeImageClick>());
        return out;
    }
    const std::string& Label() { return page->textValueHero->text; }

    PageConstructHero* page = nullptr;
};

TEST_F(CharactersTest, TooFewCoinsShowsNotEnoughInRedForASecondAndIgnoresPresses) {
    Entry("002")->costHero = 1000;
    Modules::totalCoin = 500;
    page->CallStart();
    page->ButtonHeroClick("002");
    EXPECT_EQ(Label(), "1000");
    // Taken before the refusal turns the label red, to check later that the same colour returns.
    const Color normal = page->textValueHero->color;

    page->ButtonCoinHeroClick();
    EXPECT_EQ(Label(), AllLanguages::heroNotEnough[0]);
    EXPECT_EQ(page->textValueHero->color, page->colorError);
    Modules::totalCoin = 5000;  // coins that arrive meanwhile do not make the press count
    // Half a second is inside the one-second message, so the next press is ignored although 5000
    // coins would cover the price of 1000. The later 0.55 seconds bring the total to 1.05, just
    // past the end of the message.
    RunFor(0.5);
    page->ButtonCoinHeroClick();
    EXPECT_EQ(Modules::totalCoin, 5000);
    RunFor(0.55);
    EXPECT_EQ(Label(), "1000");
    EXPECT_EQ(page->textValueHero->color, normal);
    EXPECT_EQ(Modules::codeHeroUse, "001");
    // Nothing changed, so going home does not rebuild the main page.
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

TEST_F(CharactersTest, BuyingStoresTheCoinsTheOwnedListAndTheChoiceAtOnce) {
    Entry("003")->costHero = 1000;
    Modules::totalCoin = 1500;
    page->CallStart();
    page->ButtonHeroClick("003");
    page->ButtonCoinHeroClick();
    // 1500 coins less the price of 1000.
    EXPECT_EQ(Modules::totalCoin, 500);
    EXPECT_EQ(Label(), AllLanguages::heroSelected[0]);
    EXPECT_EQ(page->textCoin->text, "500");
    EXPECT_EQ(Modules::codeHeroUse, "003");
    // A purchase moves the state from menu to over, so going home does rebuild the main page,
    // unlike after a refused press.
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    // Nothing asks for a save between the purchase and this new launch, so the values below hold
    // because buying stored them itself.
    Launch();
    EXPECT_EQ(Modules::totalCoin, 500);
    EXPECT_EQ(Modules::codeHeroUse, "003");
    EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "003"}));
}

TEST_F(CharactersTest, AnOwnedEntryIsChosenWithoutSpendingAndShowsItsState) {
    Modules::listHeroUnlock = {"001", "005"};
    Modules::listSkisUnlock = {"001", "007"};
    Modules::totalCoin = 100;
    page->CallStart();
    EXPECT_EQ(Label(), AllLanguages::heroSelected[0]);
    // Viewing an owned entry just changes the label to unlocked; it becomes the choice with the
    // press on the price button below.
    page->ButtonHeroClick("005");
    EXPECT_EQ(Label(), AllLanguages::heroUnlocked[0]);
    page->ButtonCoinHeroClick();
    EXPECT_EQ(Modules::codeHeroUse, "005");
    EXPECT_EQ(Label(), AllLanguages::heroSelected[0]);

    // Boards have their own tab, label and price button, but follow the same steps as the
    // characters.
    page->ButtonBuySkisClick(true);
    page->ButtonSkisClick("007");
    EXPECT_EQ(page->textValueSkis->text, AllLanguages::heroUnlocked[0]);
    page->ButtonCoinSkisClick();
    EXPECT_EQ(Modules::codeSkisUse, "007");
    // Still the starting 100 after choosing both a character and a board.
    EXPECT_EQ(Modules::totalCoin, 100);
}

TEST_F(CharactersTest, TheBoardTabShowsTheBoardUnderTheCharacterViewedLast) {
    page->CallStart();
    page->ButtonHeroClick("006");  // viewed, not chosen
    page->ButtonBuySkisClick(true);
    page->ButtonSkisClick("004");
    Frames(1);
    ASSERT_TRUE(page->heroChooseShow);
    HeroController* rider = page->heroChooseShow->GetComponent<HeroController>();
    // The model on display follows the last view, while codeHeroUse stays "001" to the end of the
    // test.
    EXPECT_EQ(rider->idHero, "006");
    ASSERT_TRUE(rider->mySkis);
    EXPECT_EQ(rider->mySkis->GetComponent<SkisController>()->idSkis, "004");
    // The board is looked up by name under the character, so its object must keep the name "Skis".
    GameObject* board = Modules::GetChildObject(page->heroChooseShow, "Skis");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->layer(), Layers::NameToLayer("Kesh-Hero"));
    // These parts of the character are switched off while it is shown with a board; empty slots in
    // the list are passed over.
    for (const Ref<GameObject>& part : rider->listObjectHide)
        if (part) {
            EXPECT_FALSE(part->activeSelf());
        }
    // The table counts from zero, so index 3 belongs to board "004".
    EXPECT_EQ(page->textNoteSkis->text, AllLanguages::heroInfoHoverboard[3][0]);
    EXPECT_EQ(Modules::codeHeroUse, "001");
}

TEST_F(CharactersTest, ThumbnailsComeOneAStepWithTheViewedOneOpenAndItsBoardTurning) {
    // Choosing the second board makes index 1 the turning one below, so a page that just opened
    // the first thumbnail would fail.
    Modules::codeSkisUse = "002";
    page->CallStart();
    for (int step = 1; step <= 3; ++step) {
        Frames(1);
        EXPECT_EQ(Thumbs(page->contentHero).size(), static_cast<size_t>(step));
    }
    // Time for the remaining thumbnails to be added, one a step, until the strip is as long as the
    // catalogue.
    RunFor(0.3);
    std::vector<ChangeImageClick*> heroes = Thumbs(page->contentHero);
    ASSERT_EQ(heroes.size(), Modules::listHeroUse.size());
    EXPECT_EQ(heroes[0]->codeObject, "001");
    auto* frame = heroes[0]->GetComponent<UIImage>();
    EXPECT_EQ(frame->sprite, heroes[0]->spriteFrontButton);
    EXPECT_EQ(heroes[1]->GetComponent<UIImage>()->sprite, heroes[1]->spriteOriginButton);
    // The model is child 1, drawn only by the thumbnail's own camera.
    GameObject* model = heroes[2]->transform().GetChild(1)->gameObject();
    EXPECT_EQ(model->GetComponent<HeroController>()->idHero, "003");
    EXPECT_EQ(model->layer(), Layers::NameToLayer("Thumbnail"));

    page->ButtonBuySkisClick(true);
    RunFor(0.4);
    std::vector<ChangeImageClick*> boards = Thumbs(page->contentSkis);
    ASSERT_EQ(boards.size(), Modules::listSkisUse.size());
    // The turning component sits on the model, child 1 of the thumbnail, not on the thumbnail
    // itself.
    auto spin = [&boards](int i) {
        return boards[i]->transform().GetChild(1)->gameObject()->GetComponent<RotateZModels>();
    };
    EXPECT_TRUE(spin(1)->startStatus);
    EXPECT_FALSE(spin(0)->startStatus);

    // A press on another thumbnail reaches the page through its camera and moves the turn there.
    boards[5]->ButtonClick("ButtonSkisClick");
    EXPECT_EQ(page->codeSkisChoose, "006");
    EXPECT_TRUE(spin(5)->startStatus);
    EXPECT_FALSE(spin(1)->startStatus);
    // The board that stops must also return to its original angle. A quaternion and its negative
    // are the same rotation, so the absolute value of the dot product is compared with 1.
    const Vector3 rest = spin(1)->originAngle;
    const Quaternion now = spin(1)->transform().rotation();
    EXPECT_NEAR(std::abs(Quaternion::Dot(now, Quaternion::Euler(rest))), 1, 1e-4f);
}

TEST_F(CharactersTest, ABoardModelTakesTheLookOfTheChosenBoardWhenShown) {
    GameObject* shown = world->CreateObject("Board");
    auto* renderer = shown->AddComponent<MeshRenderer>();
    // The component goes on a template, and each Instantiate below puts a fresh copy under the
    // board to apply the code chosen at that moment.
    GameObject* swap = world->CreateTemplate("ChangeMesh");
    auto* change = swap->AddComponent<ChangeMeshHoverboard>();
    auto mesh = std::make_shared<Mesh>();
    auto material = std::make_shared<Material>();
    change->listHoverboard.emplace_back("004", mesh, material);
    Modules::codeSkisUse = "009";  // no record: nothing changes
    Instantiate(swap, &shown->transform());
    EXPECT_EQ(renderer->mesh, nullptr);
    Modules::codeSkisUse = "004";
    // No frame runs before the checks, so the parent's renderer must have its new mesh and
    // material by the time Instantiate returns.
    Instantiate(swap, &shown->transform());
    EXPECT_EQ(renderer->mesh, mesh);
    EXPECT_EQ(renderer->sharedMaterial(), material);
}

TEST_F(CharactersTest, TheHolderPublishesTheCatalogueAndTheSalesFromTheShopTables) {
    auto* holder = world->FindObjectOfType<ListCharacterUse>(true);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->listHeroUse.size(), 7u);
    EXPECT_EQ(holder->listSkisUse.size(), 10u);
    // Emptying the shared list first proves that Publish fills it again from the holder's own
    // list.
    Modules::listHeroUse.clear();
    holder->Publish();
    EXPECT_EQ(Modules::listHeroUse.size(), 7u);
    // The sale mark is set per entry: "005" has one and "004" does not.
    EXPECT_TRUE(Entry("005")->iconSale);
    EXPECT_FALSE(Entry("004")->iconSale);
}

}  // namespace
}  // namespace qv

/*
 * Builds a world in which pickup code finds the panels, texts, models and sounds it reaches for
 * through Modules, and lets tests hand pickups straight to the hero. HeroTest's constructor runs
 * first and supplies the world and hero used here; this one then fills the shared Modules slots. A
 * test makes a live item with Item, passes it to Touch, runs frames where time matters, and reads
 * the outcome back through Panels, Worn, Popups or the Modules counters.
 */
#pragma once
// The hero's street of tests/game/hero with what pickups talk to: the run
// layer's timer panels and "+N" popup, the HUD texts, the worn models and a
// board from the real content, the sound pool and the sky-item pool.
#include <string>
#include <vector>

#include "content/boards/Hoverboards.h"
#include "content/characters/WornItems.h"
#include "content/pickups/SkyItems.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Graphic.h"
#include "game/hero/HeroFixture.h"
#include "game/hero/HighItemsController.h"
#include "game/hero/ItemInformation.h"
#include "game/hero/TypeItems.h"
#include "game/ui/PanelShowUseItem.h"

namespace qv::test {

// Base for the pickup tests. Its members point at objects owned by the test's world, so they are
// good only while that world lives.
class PickupTest : public HeroTest {
protected:
    PickupTest() {
        Modules::containMesItems = world.CreateObject("ContainMesItems");
        Modules::panelShowEatItemsLeft = PanelTemplate("PanelShowEatItemsLeft");
        Modules::panelShowEatItemsRight = PanelTemplate("PanelShowEatItemsRight");
        // A template to be copied for each popup. Its child must be called TextXPoint and carry a
        // Text, because Popups finds the label by that name and reads it.
        GameObject* popup = world.CreateTemplate("PanelEffectAddPoint");
        world.CreateObject("TextXPoint", &popup->transform())->AddComponent<Text>();
        Modules::panelEffectAddPoint = popup;
        Modules::containEffectAddPoint = world.CreateObject("ContainEffectAddPoint");
        coinText = world.CreateObject("TextCoinPlay")->AddComponent<Text>();
        coinText->text = "0";
        Modules::textCoinPlay = coinText;
        xText = world.CreateObject("TextXPointPlay")->AddComponent<Text>();
        xText->text = "x1";
        Modules::textXPointPlay = xText;

        const WornItems worn = BuildWornItems(world);
        Modules::itemShoeLeft = worn.shoeLeft;
        Modules::itemShoeRight = worn.shoeRight;
        Modules::itemMagnet = worn.magnet;
        Modules::itemRocket = worn.rocket;
        Modules::itemCable = worn.cable;
        // Takes the first board, so the content must supply at least one.
        hero->mySkis = BuildHoverboards(world).front();
        // Six empty slots, so that indexes 0 to 5 stay within the list even though no icons are
        // loaded.
        Modules::listIconItem.assign(6, nullptr);

        GameObject* sounds = world.CreateObject("SoundPool");
        for (int i = 0; i < 4; ++i)
            Modules::audioSource.emplace_back(
                world.CreateObject("Fx", &sounds->transform())->AddComponent<AudioSource>());
        // The same clip goes to the sky items below and stays in the fixture, so a test can
        // recognise the coin sound by comparing pointers.
        chime = MakeAudioClip("coin", std::vector<float>(2000, 0.1f));
        pool = world.CreateObject("PoolOthers");
        BuildSkyItems(world, pool, {{"coin", chime}});
        Modules::poolOthers = pool;
    }

    // Makes a timer panel to copy, with three named children. The left and right panels share this
    // layout.
    GameObject* PanelTemplate(const std::string& name) {
        GameObject* panel = world.CreateTemplate(name);
        world.CreateObject("Icon", &panel->transform())->AddComponent<UIImage>();
        world.CreateObject("RunTime", &panel->transform())->AddComponent<UIImage>();
        world.CreateObject("Number", &panel->transform())->AddComponent<Text>();
        return panel;
    }

    // The timer panels on the run layer, oldest first.
    std::vector<PanelShowUseItem*> Panels(TypeItems kind) const {
        // Panels are matched by component and item kind, not by name. Those marked destroyed are
        // left out, since they can still be listed as children.
        std::vector<PanelShowUseItem*> out;
        for (Transform* child : Modules::containMesItems->transform().children())
            if (auto* p = child->gameObject()->GetComponent<PanelShowUseItem>();
                p && p->codeItemNow == kind && !child->gameObject()->isDestroyed())
                out.push_back(p);
        return out;
    }
    // How many descendants of the hero carry the name (worn models).
    int Worn(const std::string& name) const { return CountNamed(hero->transform(), name); }
    // Walks the whole tree below t and adds one for each match. The root itself is not counted,
    // but a match inside another match is: two nested objects of the same name give 2.
    static int CountNamed(const Transform& t, const std::string& name) {
        int n = 0;
        for (const Transform* child : t.children())
            n += (child->gameObject()->name() == name) + CountNamed(*child, name);
        return n;
    }
    std::vector<std::string> Popups() const {
        // Labels come in child order, and children without a TextXPoint are skipped. An empty list
        // therefore means that no popup is showing.
        std::vector<std::string> out;
        for (Transform* child : Modules::containEffectAddPoint->transform().children())
            if (GameObject* t = Modules::GetChildObject(child->gameObject(), "TextXPoint"))
                out.push_back(t->GetComponent<Text>()->text);
        return out;
    }

    // A pickup at a world point: a trigger with one visible child, as the track builds them.
    ItemInformation* Item(TypeItems kind, Vector3 at) {
        // Only the kind decides the object's name; everything else is the same for coins and other
        // items. The item has no parent, so a test that needs a track segment attaches it itself.
        GameObject* obj = world.CreateObject(kind == TypeItems::coin ? "Coin" : "Item");
        obj->SetLayer(Layers::NameToLayer("Kesh-Item"));
        obj->transform().SetPosition(at);
        auto* trigger = obj->AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {1.4f, 1.4f, 1.2f};
        auto* item = obj->AddComponent<ItemInformation>();
        item->typeItem = kind;
        // Tests hide this child to make an item that exists but is not shown.
        item->meshShow = world.CreateObject("Mesh", &obj->transform());
        // Makes the item live by hand, without a start call. Taking a coin clears this flag.
        item->startNow = true;
        return item;
    }
    // The hero's trigger meets the item, as the physics step reports it.
    void Touch(ItemInformation* item) { hero->OnTriggerEnter(*item->GetComponent<Collider>()); }

    // The same Text objects that Modules points to, so tests read what the game code wrote.
    Text* coinText = nullptr;
    Text* xText = nullptr;
    AudioClipPtr chime;
    GameObject* pool = nullptr;
};

}  // namespace qv::test

#pragma once
// The autoplayer (--bot): plays the game as a person would, from the menu
// through runs and result pages and back, only by touching the screen. It
// reads the track ahead, decides with a human reaction delay, swipes, double
// taps and presses buttons where they are drawn. Its random choices come from
// its own seeded generator, so a seed replays the same session.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "game/bot/RunPlanner.h"
#include "game/bot/TouchPad.h"
#include "game/bot/TrackView.h"

namespace qv {

class GameObject;
class HeroController;
class Input;
class PageMainGame;
class TerrainController;
class GhostRace;

class AutoPlayer : public Component {
    QV_COMPONENT(AutoPlayer)
public:
    // Seconds from seeing to acting.
    float reactionMin = 0.15f;
    float reactionMax = 0.3f;
    // Now and then a player glances away (at the coins, the score) and reacts late.
    float lapseChance = 0.05f;
    float lapseMin = 0.6f;
    float lapseMax = 1.4f;
    // How often a run starts with a head start or a hoverboard, when the player has one.
    float headStartChance = 0.3f;
    float boardChance = 0.2f;
    // Racing (--race): the menu is left to the race search, whose box is waited out.
    bool race = false;
    // Set while a recording waits for its share on the menu: the results page goes home
    // instead of straight into the next run, and the menu is not left.
    bool holdMenu = false;

    template <class V>
    void Reflect(V& v) {
        v("reactionMin", reactionMin)("reactionMax", reactionMax)("lapseChance", lapseChance)(
            "lapseMin", lapseMin)("lapseMax", lapseMax)("headStartChance", headStartChance)(
            "boardChance", boardChance);
    }

    // Seeds the bot and pins the wall clock to today at noon, moving with game time
    // from then on, so dates and cooldowns do not depend on how fast frames run.
    void Begin(uint64_t seed);
    void Update() override;

    enum class Screen {
        none,       // loading, transitions, the start sequence
        menu,       // the main page's menu layer
        run,        // a run in progress
        crash,      // the crash, before the save-me dialog
        dialog,     // a dialog of the main page
        highScore,  // the new-best page
        openBox,    // the mystery-box page
        results,    // the leaderboard page
        otherPage,  // shop or character page
        advert,     // a full-screen advertisement over everything
    };
    Screen screen() const { return screen_; }

private:
    Screen Look(PageMainGame& page, GameObject*& dialog) const;
    void PlayRun(PageMainGame& page, float now);
    void PlayGuide(PageMainGame& page, float now);
    bool StartOfRun(float now);
    void UseDialog(PageMainGame& page, GameObject* dialog, float now);
    void UsePage(GameObject* container, float now);
    void UseMenu(PageMainGame& page, float now);
    void UseAdvert(float now);
    // Any button under root that a careful player presses to move on, never one that
    // leaves the game, spends, opens a browser or a dialog of its own.
    bool TapAnyOnward(GameObject* root, float now);
    // Taps the first named button that can be pressed; false when none can.
    bool TapFirst(GameObject* root, std::initializer_list<const char*> names, float now);
    bool TapObject(GameObject* target, float now);
    void PressBack(float now);
    void Perform(BotMove move, PageMainGame& page);
    Vector2 TouchPoint(PageMainGame& page);
    float NextDelay();
    float Between(float lo, float hi) { return lo + (hi - lo) * rng_.Unit(); }
    bool Chance(float p) { return rng_.Unit() < p; }

    PageMainGame* Page();

    Ref<PageMainGame> page_;
    Ref<GhostRace> ghost_;  // the ghost race's result card, found with the page
    Rng rng_{1};
    bool pinnedClock_ = false;
    TouchPad touch_;
    TrackView view_;
    RunPlanner planner_;

    Screen screen_ = Screen::none;
    GameObject* dialog_ = nullptr;  // compared only, never used after it may be gone
    float since_ = 0;               // when the current screen appeared
    float dwell_ = 0;               // how long the bot looks before touching it
    float nextTouch_ = 0;
    bool backKeyDown_ = false;
    float lastBack_ = -100;

    // --- in a run ---
    BotMove pending_ = BotMove::none;
    float actAt_ = 0;
    float delay_ = 0.2f;
    bool lapsed_ = false;  // the last reaction came after a glance away
    bool runPrepared_ = false;
    bool wantHeadStart_ = false;
    bool wantBoard_ = false;
    int guideStep_ = -1;
    float guideSince_ = 0;
    Vector2 lastPress_{-1000, -1000};
    float lastPressAt_ = -100;
    bool choseHome_ = false;
};

}  // namespace qv

#include "game/bot/RecordSession.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/ScreenButtons.h"
#include "game/state/Modules.h"
#include "game/ui/PageMainGame.h"

namespace qv {

namespace {

bool Press(GameObject* root, const char* name) {
    GameObject* target = bot::FindShown(root, name);
    Button* button = target ? target->GetComponent<Button>() : nullptr;
    if (!button || !button->interactable) return false;
    button->Press();
    return true;
}

}  // namespace

void RecordSession::Update() {
    // Finding the page scans the scene (most of a millisecond): once it has shared its
    // container, and only once, or the bot would bill its search to the frames it records.
    if (!page_ && Modules::containMainGame) page_ = PageMainGame::Find();
    PageMainGame* page = page_.get();
    if (!page || step_ == Step::shared) return;
    since_ += Time::unscaledDeltaTime();
    switch (step_) {
        case Step::waitRun:
            // A second into the run, when the start sequence has played.
            if (Modules::statusGame != StatusGame::play)
                since_ = 0;
            else if (since_ > 1 && Press(page->containUIPlay.get(), "ButtonRecord")) {
                std::fprintf(stderr, "quorvane: recording the run\n");
                step_ = Step::recording;
                since_ = 0;
            }
            break;
        case Step::recording: {
            // The share button is on the menu: the autoplayer goes home after the recorded run
            // and waits there (at most 30 s) for the button to answer.
            if (!player_) player_ = world().FindObjectOfType<AutoPlayer>();
            AutoPlayer* player = player_.get();
            // A good run can outlast the session: twenty seconds make the clip, then the bot
            // stops the recording and goes home through the pause dialog.
            if (Modules::statusGame == StatusGame::play && !stopped_) {
                recorded_ += Time::unscaledDeltaTime();
                if (recorded_ > kClipSeconds &&
                    Press(page->containUIPlay.get(), "ButtonStopRecord")) {
                    std::fprintf(stderr, "quorvane: recording stopped\n");
                    stopped_ = true;
                }
            }
            if (stopped_ && Modules::statusGame == StatusGame::play)
                Press(page->containUIPlay.get(), "ButtonPause");
            else if (stopped_ && Modules::statusGame == StatusGame::pause)
                Press(page->mesPauseGame.get(), "ButtonHome");
            if (Modules::statusGame != StatusGame::menu) {
                since_ = 0;
            } else if (Press(page->containUIMenu.get(), "ButShareVideo")) {
                std::fprintf(stderr, "quorvane: sharing the recording\n");
                step_ = Step::shared;
            }
            if (player) player->holdMenu = step_ == Step::recording && since_ < 30;
            break;
        }
        case Step::shared:
            break;
    }
}

}  // namespace qv

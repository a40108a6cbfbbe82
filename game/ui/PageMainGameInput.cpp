// Touches and keys: the four swipes and the double tap of the run, tap to play
// and the back key. Keys go through the same hero operations as the swipes.
#include <cmath>

#include "engine/ui/Input.h"
#include "engine/ui/UISystem.h"
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"
#include "game/ui/MessageBox.h"
#include "game/ui/PageMainGame.h"

namespace qv {

namespace {

constexpr float kDoubleTapDistance = 10;  // reference pixels
constexpr float kDoubleTapWindow = 0.25f;
// Stands for "no earlier tap": it lies so far off the screen that no touch on it can fall within
// the double tap distance.
const Vector2 kNoTap{-1000, -1000};

Vector2 ScreenSize() {
    if (const Input* input = Input::Current())
        return {static_cast<float>(input->screenWidth()),
                static_cast<float>(input->screenHeight())};
    // Without an input object the reference size is returned, which makes the callers' scale
    // factors 1.
    return Modules::KTCScenes;
}

bool AnyKeyDown(const Input& input, Key a, Key b) {
    return input.GetKeyDown(a) || input.GetKeyDown(b);
}

}  // namespace

// Double taps are recognised on the press, not the release. The limit grows with the screen: at
// twice the reference width, 10 becomes 20 pixels. A recognised pair clears oldTap, so a third
// quick tap starts a new pair instead of firing again.
void PageMainGame::InputButtonDown(Vector2 p) {
    const Vector2 screen = ScreenSize();
    const float limit = kDoubleTapDistance * screen.x / Modules::KTCScenes.x;
    if (Vector2::Distance(p, oldTap) <= limit) {
        DoubleTap();
        oldTap = kNoTap;
    } else {
        oldTap = p;
        Invoke("ResetDoubleTap", kDoubleTapWindow);
    }
    // Set in both cases, so the second press of a double tap can still turn into a swipe.
    startPos = p;
    firstSwipe = true;
}

void PageMainGame::InputButtonStay(Vector2 p) {
    if (!firstSwipe) return;
    const Vector2 screen = ScreenSize();
    const float dx = std::fabs(p.x - startPos.x);
    const float dy = std::fabs(p.y - startPos.y);
    // The longer axis decides, and a tie counts as vertical. At reference size a move of 60 across
    // and 20 up passes the distance of 50 and gives "right"; exactly 50 is not enough yet.
    if (dx > dy) {
        if (dx <= minSwipeDistX * screen.x / Modules::KTCScenes.x) return;
        const float sx = p.x - startPos.x;
        if (sx > 0)
            Swipe("right");
        else if (sx < 0)
            Swipe("left");
    } else {
        if (dy <= minSwipeDistY * screen.y / Modules::KTCScenes.y) return;
        const float sy = p.y - startPos.y;
        if (sy > 0)
            Swipe("up");
        else if (sy < 0)
            Swipe("down");
    }
}

void PageMainGame::InputButtonUp() {
    firstSwipe = false;
    oldSwipe.clear();
}

void PageMainGame::ResetDoubleTap() {
    oldTap = kNoTap;
}

// Clearing firstSwipe makes InputButtonStay ignore the rest of the drag. checkMoreMove is true
// only if oldSwipe was empty, which InputButtonUp restores when the touch ends.
void PageMainGame::Swipe(const std::string& direction) {
    const bool checkMoreMove = oldSwipe.empty();
    oldSwipe = direction;
    firstSwipe = false;
    MoveHero(direction, checkMoreMove);
}

void PageMainGame::MoveHero(const std::string& direction, bool checkMoreMove) {
    HeroController* hero = Hero();
    if (!hero) return;
    if (direction == "right")
        hero->MoveRight(checkMoreMove);
    else if (direction == "left")
        hero->MoveLeft(checkMoreMove);
    else if (direction == "up")
        hero->MoveUp(checkMoreMove);
    else if (direction == "down")
        hero->MoveDown(checkMoreMove);
}

void PageMainGame::DoubleTap() {
    if (HeroController* hero = Hero()) hero->UseSkis();
}

void PageMainGame::HandleKeys() {
    const Input* input = Input::Current();
    if (!input) return;
    // While a text field has the focus, letters and the space bar belong to it and must not steer
    // the hero.
    if (const UISystem* ui = UISystem::Current(); ui && ui->focusedInput()) return;
    // Asked before the message check, so the call is made even when an open message then ends this
    // method.
    const bool backKey = dialog::PageTakesBackKey();
    if (!CheckNoMessageShow()) return;

    if (page::IsShown(containUIPlay.get())) {
        // Each key is a press of its own, so it may queue an early move like a fresh swipe.
        if (AnyKeyDown(*input, Key::Left, Key::A))
            MoveHero("left", true);
        else if (AnyKeyDown(*input, Key::Right, Key::D))
            MoveHero("right", true);
        else if (AnyKeyDown(*input, Key::Up, Key::W))
            MoveHero("up", true);
        else if (AnyKeyDown(*input, Key::Down, Key::S))
            MoveHero("down", true);
        if (input->GetKeyDown(Key::Space)) DoubleTap();
    }
    if (input->GetKeyDown(Key::Enter) && Modules::statusGame == StatusGame::menu &&
        page::IsShown(containUIMenu.get()))
        ClickPlayGame(true);

    if (!backKey) return;
    // Back pauses a run, under the checks of ButtonPauseGameClick, and opens the settings from the
    // menu layer. In other states it does nothing.
    if (Modules::statusGame == StatusGame::play)
        ButtonPauseGameClick();
    else if (Modules::statusGame == StatusGame::menu && page::IsShown(containUIMenu.get()))
        ButtonSettingClick();
}

}  // namespace qv

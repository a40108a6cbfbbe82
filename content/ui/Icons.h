#pragma once
// The glyphs of the main page and its dialogs, drawn by our own code: white
// shapes with a soft shadow (128 x 128), to sit on the coloured buttons.
// Each is drawn once and shared.
#include <memory>

#include "engine/render/Sprite.h"

namespace qv::icons {

std::shared_ptr<Sprite> Pause();
std::shared_ptr<Sprite> Play();
std::shared_ptr<Sprite> Gear();
std::shared_ptr<Sprite> Trophy();
std::shared_ptr<Sprite> Cart();
std::shared_ptr<Sprite> Hero();
std::shared_ptr<Sprite> Globe();
std::shared_ptr<Sprite> Missions();
std::shared_ptr<Sprite> Challenge();
std::shared_ptr<Sprite> Star();
std::shared_ptr<Sprite> Share();
std::shared_ptr<Sprite> Invite();
std::shared_ptr<Sprite> Home();
std::shared_ptr<Sprite> Close();
std::shared_ptr<Sprite> Plus();
std::shared_ptr<Sprite> Video();
std::shared_ptr<Sprite> Record();  // a dot, tinted by the recording state
std::shared_ptr<Sprite> Stop();
std::shared_ptr<Sprite> Arrow();  // points left; turned for the other swipes
std::shared_ptr<Sprite> Music();
std::shared_ptr<Sprite> Speaker();
std::shared_ptr<Sprite> Sparkle();
std::shared_ptr<Sprite> Cloud();
std::shared_ptr<Sprite> Swipe();
std::shared_ptr<Sprite> People();
std::shared_ptr<Sprite> Curve();
std::shared_ptr<Sprite> Shield();
std::shared_ptr<Sprite> Power();
// In colour: a gold padlock for the locked head start.
std::shared_ptr<Sprite> Lock();
// A ring (clear middle) for the save-me countdown, filled radially.
std::shared_ptr<Sprite> TimerRing();

}  // namespace qv::icons

#pragma once
// The pictures of our house advertisements for the maker's other game, a
// fantasy adventure: the poster of the interstitial and the scrolling layers,
// the flying dragon and the reward chest of the rewarded video.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace qv::adsart {

// Starts painting every picture on workers; the getters below then only wait for them.
void PaintAhead();

// Twilight over a castle on a hill, 480 x 800.
std::shared_ptr<Sprite> Poster();
// The video's sky (to stretch) and its two horizontally repeating layers.
std::shared_ptr<Sprite> VideoSky();
std::shared_ptr<Texture> FarMountains();
std::shared_ptr<Texture> NearHills();
// A small dragon with spread wings, seen from the side, facing right.
std::shared_ptr<Sprite> Dragon();
// The game's emblem: a crowned shield.
std::shared_ptr<Sprite> Emblem();

}  // namespace qv::adsart

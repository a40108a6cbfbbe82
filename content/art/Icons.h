#pragma once
// The game's item and reward icons, drawn by our own code (128 x 128 pictures).
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"

namespace qv::art {

struct GameIcons {
    // Power-ups, in the order of the timer panels: hoverboard, sneakers, magnet,
    // jetpack, score multiplier, hoverbike.
    std::vector<std::shared_ptr<Sprite>> items;
    // Rewards, in the order of the reward kinds: coins, keys, hoverboard, head
    // start, score booster.
    std::vector<std::shared_ptr<Sprite>> bonus;
    std::shared_ptr<Sprite> headStart;
    std::shared_ptr<Sprite> scoreBooster;
    std::shared_ptr<Sprite> avatarNull;  // shown where a player has no picture
    std::shared_ptr<Sprite> coin;
    std::shared_ptr<Sprite> key;
};

GameIcons BuildGameIcons();

}  // namespace qv::art

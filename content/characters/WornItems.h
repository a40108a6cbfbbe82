#pragma once
// The power-up models a character wears: the springy sneakers, the coin
// magnet, the jetpack and the hoverbike. Each carries an ItemAddHero with a
// placement for every character's body code; the main page hands them to
// Modules (itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable).
namespace qv {

class GameObject;
class World;

struct WornItems {
    GameObject* shoeLeft = nullptr;
    GameObject* shoeRight = nullptr;
    GameObject* magnet = nullptr;
    GameObject* rocket = nullptr;
    GameObject* cable = nullptr;
};

WornItems BuildWornItems(World& world);

}  // namespace qv

/*
 * During the flyScene state, each physics step scales the fog distances and the backdrop's alpha
 * by the hero's height. ResetValue puts the origin values back.
 */
#include "game/effects/ChangeHeightFog.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/Modules.h"

namespace qv {

void ChangeHeightFog::FixedUpdate() {
    const GameObject* hero = Modules::mainCharacter.get();
    if (!hero || Modules::statusGame != StatusGame::flyScene) return;
    // A zero maxHeight counts as full height, which avoids the division.
    const float h = maxHeight != 0 ? hero->transform().position().y / maxHeight : 1.0f;
    Fog& fog = RenderSettings::fog();
    // With the defaults, a hero at y 25 gives h 0.5 and fog from 35 to 65; at y 50 the minimum
    // holds it at 0 to 30.
    fog.start = std::max(fogMinValue.x, fogOrigin.x - h * fogOrigin.x);
    fog.end = std::max(fogMinValue.y, fogOrigin.y - h * fogOrigin.y);
    if (Material* city = matBGFakeCity.get())
        city->setColor({colorOrigin.r, colorOrigin.g, colorOrigin.b, std::max(0.0f, 1 - h)});
}

void ChangeHeightFog::ResetValue() {
    Fog& fog = RenderSettings::fog();
    fog.start = fogOrigin.x;
    fog.end = fogOrigin.y;
    if (Material* city = matBGFakeCity.get()) city->setColor(colorOrigin);
}

}  // namespace qv

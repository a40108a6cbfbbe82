/*
 * Moves the four bend values of the renderer's shared curve between their limits, one step per
 * physics update during play. Awake must have stored the curve's address before FixedUpdate can
 * write to it.
 */
#include "game/hero/CurvedController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/Modules.h"

namespace qv {

void CurvedController::Awake() {
    myCurved = &RenderSettings::curve();
    // The holder going off is what straightens the street in the renderer.
    myCurved->enabled = Modules::curvedWorld != 0;
    if (Modules::curvedWorld == 0) gameObject()->SetActive(false);
}

// The first call only draws a step, scaled by the game speed of that moment; later calls add it
// until a limit is passed, then clamp. At 0.95 with step 0.1 and maximum 1, the value becomes 1
// and the next call draws anew.
void CurvedController::Drift(float& parameter, float maxValue, float minValue, const Vector2& range,
                             bool& running, float& change) {
    if (!running) {
        change = Random::ForLooks(range.x, range.y) * Modules::speedGame;
        running = true;
        return;
    }
    parameter += change;
    if (parameter > maxValue) {
        parameter = maxValue;
        running = false;
    } else if (parameter < minValue) {
        parameter = minValue;
        running = false;
    }
}

void CurvedController::FixedUpdate() {
    if (!myCurved || Modules::statusGame != StatusGame::play) return;
    Drift(myCurved->bendX, maxXBend, minXBend, speedXBend, mesRunXBend, valueXBend);
    Drift(myCurved->bendY, maxYBend, minYBend, speedYBend, mesRunYBend, valueYBend);
    Drift(myCurved->biasX, maxXBias, minXBias, speedXBias, mesRunXBias, valueXBias);
    Drift(myCurved->biasY, maxYBias, minYBias, speedYBias, mesRunYBias, valueYBias);
}

}  // namespace qv

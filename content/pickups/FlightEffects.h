#pragma once
// The main scene's share of the flights: the height fog of the balloon flight
// on the main camera, off until a balloon takes off.
namespace qv {

struct MainSceneContext;

void AddFlightEffects(MainSceneContext& ctx);

}  // namespace qv

#pragma once
// With QV_BOT_TRACE set, the hero says on stderr why a run ended or the chaser closed in:
// what was hit, in which segment and where, the hero's lane, height and the street speed.
// Read next to the bot's own trace to tell a track fault from a slow reaction.
namespace qv {

class GameObject;
class HeroController;

bool HeroTracing();
// `what` names the event ("crash front", "stumble", ...); `hit` may be null.
void TraceHeroEvent(const HeroController& hero, const char* what, const GameObject* hit);

}  // namespace qv

#pragma once
// A one-shot effect: a sound through the shared sound pool and the particle
// systems of its direct children. Coin effects play with the coin flag, so a
// run of coins climbs in pitch.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace qv {

class PlayParticle : public Component {
    QV_COMPONENT(PlayParticle)
public:
    AudioClipPtr audioPlay;

    static void RegisterMethods(MethodRegistry<PlayParticle>& r) {
        r.Add("Play", &PlayParticle::Play);
    }

    void Play(bool isCoins);
    // Whether the particle system of the first child is playing.
    bool IsPlay() const;
};

}  // namespace qv

#pragma once
// Sparks along one edge of a hoverboard, struck when it scrapes off a wall.
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"

namespace qv {

class PlaySparksSkis : public Component {
    QV_COMPONENT(PlaySparksSkis)
public:
    Ref<ParticleSystem> parLeft;
    Ref<ParticleSystem> parRight;

    template <class V>
    void Reflect(V& v) {
        v("parLeft", parLeft)("parRight", parRight);
    }
    static void RegisterMethods(MethodRegistry<PlaySparksSkis>& r) {
        r.Add("PlayParticle", &PlaySparksSkis::PlayParticle);
    }

    void PlayParticle(bool leftSide);
};

}  // namespace qv

#pragma once
// A one-shot effect that removes itself: on creation it plays its sound (one
// of several, when given) and is destroyed when its particles have run out.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace qv {

class DestroyParticle : public Component {
    QV_COMPONENT(DestroyParticle)
public:
    AudioClipPtr sound;
    std::vector<AudioClipPtr> listSound;
    float timeMore = 0;  // negative: the effect stays

    template <class V>
    void Reflect(V& v) {
        v("timeMore", timeMore);
    }
    void Awake() override;
};

}  // namespace qv

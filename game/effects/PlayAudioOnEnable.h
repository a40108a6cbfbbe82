#pragma once
// A text effect that sounds its chime each time it is shown.
#include "engine/core/Component.h"

namespace qv {

class PlayAudioOnEnable : public Component {
    QV_COMPONENT(PlayAudioOnEnable)
public:
    void OnEnable() override;
};

}  // namespace qv

#pragma once
// A placeholder (a loading spinner over an avatar) that goes away by itself
// once the picture it waits for has arrived.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace qv {

class AutoDisableMe : public Component {
    QV_COMPONENT(AutoDisableMe)
public:
    Ref<UIImage> imageCheck;

    template <class V>
    void Reflect(V& v) {
        v("imageCheck", imageCheck);
    }
    void FixedUpdate() override;
};

}  // namespace qv

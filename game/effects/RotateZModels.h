#pragma once
// Turns a model about its own Z axis every physics step while started (the
// chosen board's thumbnail); stopping puts it back at its rest angles.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qv {

class RotateZModels : public Component {
    QV_COMPONENT(RotateZModels)
public:
    float speedRotate = 100;  // degrees per second
    bool startStatus = false;
    Vector3 originAngle{0, 0, 0};

    template <class V>
    void Reflect(V& v) {
        v("speedRotate", speedRotate)("startStatus", startStatus)("originAngle", originAngle);
    }
    static void RegisterMethods(MethodRegistry<RotateZModels>& r) {
        r.Add("StartRotate", &RotateZModels::StartRotate)
            .Add("StopRotate", &RotateZModels::StopRotate);
    }

    void FixedUpdate() override;
    void StartRotate() { startStatus = true; }
    void StopRotate();
};

}  // namespace qv

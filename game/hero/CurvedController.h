#pragma once
// Drifts the four curved-world parameters at random while a run is on, so the
// street ahead bends left, right, up and down. Sits on its own object: with the
// curved-world setting off that object is switched off and the street stays
// straight.
#include "engine/core/Component.h"
#include "engine/render/CurvedWorld.h"

namespace qv {

class CurvedController : public Component {
    QV_COMPONENT(CurvedController)
public:
    // The renderer's bend parameters; found at creation.
    CurvedWorld* myCurved = nullptr;

    float maxXBend = 0, minXBend = 0;
    Vector2 speedXBend{-0.01f, 0.01f};
    bool mesRunXBend = false;
    float valueXBend = 0;

    float maxYBend = 0, minYBend = 0;
    Vector2 speedYBend{-0.01f, 0.01f};
    bool mesRunYBend = false;
    float valueYBend = 0;

    float maxXBias = 0, minXBias = 0;
    Vector2 speedXBias{-0.01f, 0.01f};
    bool mesRunXBias = false;
    float valueXBias = 0;

    float maxYBias = 0, minYBias = 0;
    Vector2 speedYBias{-0.01f, 0.01f};
    bool mesRunYBias = false;
    float valueYBias = 0;

    template <class V>
    void Reflect(V& v) {
        v("maxXBend", maxXBend)("minXBend", minXBend)("speedXBend", speedXBend)(
            "mesRunXBend", mesRunXBend)("valueXBend", valueXBend);
        v("maxYBend", maxYBend)("minYBend", minYBend)("speedYBend", speedYBend)(
            "mesRunYBend", mesRunYBend)("valueYBend", valueYBend);
        v("maxXBias", maxXBias)("minXBias", minXBias)("speedXBias", speedXBias)(
            "mesRunXBias", mesRunXBias)("valueXBias", valueXBias);
        v("maxYBias", maxYBias)("minYBias", minYBias)("speedYBias", speedYBias)(
            "mesRunYBias", mesRunYBias)("valueYBias", valueYBias);
    }

    void Awake() override;
    void FixedUpdate() override;

private:
    static void Drift(float& parameter, float maxValue, float minValue, const Vector2& range,
                      bool& running, float& change);
};

}  // namespace qv

#pragma once
// A traffic light by the street: red, green, (yellow,) red again, each after
// a random while, by swapping the lamp's material.
#include <memory>

#include "engine/core/Component.h"

namespace qv {

class Material;
class MeshRenderer;

class ChangeLightFence : public Component {
    QV_COMPONENT(ChangeLightFence)
public:
    std::shared_ptr<Material> lightRed, lightGreen, lightYellow;  // yellow may be missing
    Vector2 timeChange{5, 10};
    bool lightRedNow = true;
    bool lightYellowNow = false;
    Ref<MeshRenderer> myMesh;

    template <class V>
    void Reflect(V& v) {
        v("timeChange", timeChange)("lightRedNow", lightRedNow)("lightYellowNow", lightYellowNow)(
            "myMesh", myMesh);
    }
    static void RegisterMethods(MethodRegistry<ChangeLightFence>& r) {
        r.Add("UpdateNewLight", &ChangeLightFence::UpdateNewLight);
    }
    void Awake() override;
    void UpdateNewLight();

private:
    void Show(const std::shared_ptr<Material>& light);
};

}  // namespace qv

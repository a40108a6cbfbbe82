#pragma once
// Two colours blended across a graphic's mesh, bottom to top or left to right:
// EndColor at the low edge, StartColor at the high one. Offset shifts the blend.
#include "engine/ui/Graphic.h"

namespace qv {

class Gradient : public MeshModifier {
    QV_COMPONENT(Gradient)
public:
    enum class Type { Vertical = 0, Horizontal = 1 };
    Type GradientType = Type::Vertical;
    float Offset = 0;
    Color32 StartColor{255, 255, 255, 255};
    Color32 EndColor{0, 0, 0, 255};

    template <class V>
    void Reflect(V& v) {
        v("GradientType", GradientType)("Offset", Offset)("StartColor", StartColor)("EndColor",
                                                                                    EndColor);
    }
    void ModifyMesh(UIMesh& mesh) override;
};

}  // namespace qv

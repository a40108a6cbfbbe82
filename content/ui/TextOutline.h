#pragma once
// A dark rim and a drop shadow under a text (or any graphic), for titles and
// labels that sit on busy pictures. It copies the graphic's mesh around itself,
// so relabelling the text needs nothing more.
#include "engine/ui/Graphic.h"

namespace qv {

class TextOutline : public MeshModifier {
    QV_COMPONENT(TextOutline)
public:
    Color outlineColor{0, 0, 0, 1};
    float thickness = 2;  // reference units
    Color shadowColor{0, 0, 0, 0.5f};
    Vector2 shadowOffset{0, -4};  // none when zero

    template <class V>
    void Reflect(V& v) {
        v("outlineColor", outlineColor)("thickness", thickness)("shadowColor", shadowColor)(
            "shadowOffset", shadowOffset);
    }
    void ModifyMesh(UIMesh& mesh) override;
};

}  // namespace qv

#pragma once
// Vertex generators for UI images: plain, nine-sliced and filled (horizontal,
// vertical and radial fill amounts). Rects are drawable pixels, origin lower-left;
// uv rects are 0..1 (Sprite::uv()).
#include "engine/render/Sprite.h"
#include "engine/render/UIMesh.h"

namespace qv::UIGeometry {

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Origins, numbered as the fill method reads them:
//   Horizontal: 0 left, 1 right.       Vertical: 0 bottom, 1 top.
//   Radial90:   0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the pivot corner).
//   Radial180:  0 bottom, 1 left, 2 top, 3 right (the pivot edge).
//   Radial360:  0 bottom, 1 right, 2 top, 3 left (where the sweep starts).
struct Fill {
    FillMethod method = FillMethod::Horizontal;
    int origin = 0;
    float amount = 1.0f;  // 0..1
    bool clockwise = true;
};

void AddQuad(UIMesh& mesh, const Rect& rect, const Rect& uv, Color32 color);
// Corner colours: bottom-left, top-left, top-right, bottom-right.
void AddQuad(UIMesh& mesh, const Rect& rect, const Rect& uv, const Color32 corners[4]);
// Nine-slice: corners keep their pixel size (times borderScale), edges and centre stretch.
void AddSliced(UIMesh& mesh, const Rect& rect, const Sprite& sprite, Color32 color,
               bool fillCenter = true, float borderScale = 1.0f);
// The part of the image shown by a fill amount, cut exactly (no overdraw).
void AddFilled(UIMesh& mesh, const Rect& rect, const Rect& uv, Color32 color, const Fill& fill);

}  // namespace qv::UIGeometry

#pragma once
// The curved-world bend. Every world vertex is moved in camera space by how far
// ahead of the camera it lies (d, along the view direction):
//   x += bendX * k * max(0, d - biasX)^2
//   y += bendY * k * max(0, d - biasY)^2        with k = 0.001
// so nothing within the bias distance moves and the street beyond curves away,
// right for a positive bendX and up for a positive bendY. Bends of a few units
// move a point 100 units ahead by tens of units. Only vertices move, so a long
// flat piece needs vertices along its length to curve (MeshShapes::Plane cells).
#include "engine/core/Math.h"

namespace qv {

struct CurvedWorld {
    static constexpr float kScale = 0.001f;

    bool enabled = true;
    float bendX = 0, bendY = 0;
    float biasX = 0, biasY = 0;

    bool active() const { return enabled && (bendX != 0.0f || bendY != 0.0f); }
    // Offset for a point at camera-space depth d.
    Vector2 Offset(float depth) const {
        if (!enabled) return {};
        float dx = std::max(0.0f, depth - biasX), dy = std::max(0.0f, depth - biasY);
        return {bendX * kScale * dx * dx, bendY * kScale * dy * dy};
    }
    // A left-handed camera-space point (+Z ahead) moved as the shaders move it.
    Vector3 Bend(const Vector3& cameraSpace) const {
        Vector2 o = Offset(cameraSpace.z);
        return {cameraSpace.x + o.x, cameraSpace.y + o.y, cameraSpace.z};
    }
};

}  // namespace qv

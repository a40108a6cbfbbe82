#pragma once
// Where particles are born and which way they leave, in the emitter's local
// space. Cone and box emit along +Z, like the rest of the engine's "forward".
#include "engine/core/Math.h"

namespace qv {

class Rng;

enum class ParticleShapeType { Point, Sphere, Hemisphere, Cone, Box };

struct ParticleShapeModule {
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1;  // sphere, hemisphere, cone base
    float angle = 25;  // cone half-angle in degrees
    Vector3 boxSize{1, 1, 1};
    bool emitFromShell = false;  // surface or rim only

    // Point: from the origin in every direction. Sphere: outwards from inside
    // the ball. Cone: from the base disc, tilted outwards by up to `angle`.
    void Sample(Rng& rng, Vector3& position, Vector3& direction) const;

    template <class V>
    void Reflect(V& v) {
        v("shapeType", type)("radius", radius)("angle", angle)("boxSize", boxSize)("emitFromShell",
                                                                                   emitFromShell);
    }
};

}  // namespace qv

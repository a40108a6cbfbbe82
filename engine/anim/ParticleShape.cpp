/*
 * Turns random draws into a birth point and an exit direction for the chosen shape. Draws come
 * from the caller's generator in a fixed order, so the same seed and settings repeat the same
 * particles.
 */
#include "engine/anim/ParticleShape.h"

#include <cmath>

#include "engine/core/Random.h"

namespace qv {

// An even z with an even angle covers the sphere's area evenly; picking two even angles would
// crowd the poles.
static Vector3 UnitVector(Rng& rng) {
    float z = 2.0f * rng.Unit() - 1.0f;
    float theta = 2.0f * Mathf::PI * rng.Unit();
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(theta), r * std::sin(theta), z};
}

void ParticleShapeModule::Sample(Rng& rng, Vector3& position, Vector3& direction) const {
    switch (type) {
        case ParticleShapeType::Point:
            position = {};
            direction = UnitVector(rng);
            break;
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere: {
            direction = UnitVector(rng);
            if (type == ParticleShapeType::Hemisphere) direction.z = std::fabs(direction.z);
            // Volume grows with the cube of distance, so a draw of 0.125 lands at half the radius
            // and density stays even.
            float d = emitFromShell ? 1.0f : std::cbrt(rng.Unit());
            position = direction * (radius * d);
            break;
        }
        case ParticleShapeType::Cone: {
            float d = emitFromShell ? 1.0f : std::sqrt(rng.Unit());
            float theta = 2.0f * Mathf::PI * rng.Unit();
            float c = std::cos(theta), s = std::sin(theta);
            position = {c * d * radius, s * d * radius, 0};
            // Tilt grows from the axis to the rim: with an angle of 25, d = 0.5 leans 12.5
            // degrees.
            float tilt = angle * d * Mathf::Deg2Rad;
            direction = {std::sin(tilt) * c, std::sin(tilt) * s, std::cos(tilt)};
            break;
        }
        case ParticleShapeType::Box: {
            float x = rng.Unit() - 0.5f, y = rng.Unit() - 0.5f, z = rng.Unit() - 0.5f;
            position = {x * boxSize.x, y * boxSize.y, z * boxSize.z};
            direction = Vector3::forward();
            break;
        }
    }
}

}  // namespace qv

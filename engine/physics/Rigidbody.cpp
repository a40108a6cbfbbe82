/*
 * Turns script requests into velocity changes at once or into pending state in sim_, which
 * PhysicsWorld uses up in its next step. Every accepted request also wakes the body. Drawing goes
 * the other way and reads the start and end pose the step left behind.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace qv {

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    float invMass = mass > 1e-6f ? 1.0f / mass : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            sim_.force += force;
            break;
        case ForceMode::Acceleration:
            sim_.acceleration += force;
            break;
        case ForceMode::Impulse:
            velocity += force * invMass;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
    WakeUp();
}

void Rigidbody::Sleep() {
    sim_.sleeping = true;
    sim_.stillSteps = 0;
    sim_.force = sim_.acceleration = {};
    velocity = angularVelocity = {};
}

void Rigidbody::WakeUp() {
    sim_.sleeping = false;
    sim_.stillSteps = 0;
}

void Rigidbody::MovePosition(const Vector3& p) {
    sim_.hasMoveTarget = true;
    sim_.moveTarget = p;
    WakeUp();
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    sim_.hasRotationTarget = true;
    sim_.rotationTarget = q;
    WakeUp();
}

Vector3 Rigidbody::position() const {
    return transform().position();
}
Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

static float StepFraction(const World& w) {
    const TimeState& t = w.time();
    // Without a fixed step the fraction is 1, so the pose is drawn with no lag.
    return t.fixedDeltaTime > 0 ? Mathf::Clamp01(float(t.fixedAccumulator / t.fixedDeltaTime))
                                : 1.0f;
}

Vector3 Rigidbody::renderPosition() const {
    if (interpolation == RigidbodyInterpolation::None || !gameObject()) return position();
    float lag = 1.0f - StepFraction(world());
    // Takes the part of the step not yet shown off the live position: a step from 0 to 10 at
    // fraction 0.3 draws 3. A transform moved by a script since then shows at once.
    return position() - (sim_.stepTo - sim_.stepFrom) * lag;
}

Quaternion Rigidbody::renderRotation() const {
    if (interpolation == RigidbodyInterpolation::None || !gameObject()) return rotation();
    float f = StepFraction(world());
    Quaternion drawn = Quaternion::Slerp(sim_.stepFromRotation, sim_.stepToRotation, f);
    // If nothing turned the body since the step, the last two factors cancel and leave drawn;
    // otherwise they add the later turn.
    return (drawn * sim_.stepToRotation.Inverse() * rotation()).Normalized();
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* pw = world().GetSystem<PhysicsWorld>()) pw->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (handle_.world) handle_.world->RemoveBody(this);
}

}  // namespace qv

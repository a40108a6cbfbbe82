#pragma once
// The one kind of rigid body. A dynamic body (not kinematic) falls under the
// world's gravity, integrates its velocity every fixed step and is pushed out
// of solid colliders; a kinematic body only moves where its transform or
// MovePosition puts it. Scripts may also move a dynamic body's transform
// directly between steps: the next step starts from there.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace qv {

enum class ForceMode {
    Force,           // mass-scaled, over the next step
    Acceleration,    // over the next step, ignoring mass
    Impulse,         // mass-scaled, at once
    VelocityChange,  // at once, ignoring mass
};

enum class RigidbodyInterpolation { None, Interpolate };

class Rigidbody : public Component {
    QV_COMPONENT(Rigidbody)
public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    Vector3 velocity;         // world units per second
    Vector3 angularVelocity;  // radians per second, world axes
    // Mass-normalised kinetic energy below which a body that stays still for a
    // few steps goes to sleep.
    float sleepThreshold = 0.005f;
    // A ledge met sideways whose top is at most this far above the body's
    // bottom lifts the body onto it instead of stopping it (stairs, ramps).
    float stepOffset = 0;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const { return sim_.sleeping; }
    // Reaches the pose at the next fixed step (smoothly drawn when interpolated).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    Vector3 position() const;
    Quaternion rotation() const;
    // The pose to draw this frame: with interpolation, the motion of the last
    // fixed step is spread over the frames until the next one.
    Vector3 renderPosition() const;
    Quaternion renderRotation() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Reflect(V& v) {
        v("mass", mass)("drag", drag)("angularDrag", angularDrag)("useGravity", useGravity)(
            "isKinematic", isKinematic)("interpolation", interpolation)(
            "sleepThreshold", sleepThreshold)("stepOffset", stepOffset);
    }

private:
    friend class PhysicsWorld;
    // Simulation state; a copy starts fresh.
    struct SimState {
        bool sleeping = false;
        int stillSteps = 0;
        Vector3 force;         // pending, mass-scaled
        Vector3 acceleration;  // pending
        bool hasMoveTarget = false, hasRotationTarget = false;
        Vector3 moveTarget;
        Quaternion rotationTarget;
        Vector3 stepFrom, stepTo;  // physics motion of the last step
        Quaternion stepFromRotation, stepToRotation;
        SimState() = default;
        SimState(const SimState&) {}
        SimState& operator=(const SimState&) { return *this; }
    };
    PhysicsHandle handle_;
    SimState sim_;
};

}  // namespace qv

#pragma once
// Collects the values that clips write in one sampling pass. A single clip at
// full weight writes straight through; during a cross-fade the values of all
// clips are averaged by weight and written at End().
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace qv {

class Transform;
class AnimatedProperties;

// Where a property track writes: a reflected field, or a named property of a
// component that implements AnimatedProperties.
struct PropertyTarget {
    float* floatField = nullptr;
    Color* colorField = nullptr;
    AnimatedProperties* receiver = nullptr;
    const std::string* name = nullptr;
    void Write(float v) const;
    void Write(const Color& c) const;
    const void* key() const;
};

class PoseMixer {
public:
    void Begin(bool blend);
    void Position(Transform& t, const Vector3& v, float w);
    void Rotation(Transform& t, const Quaternion& q, float w);
    void Scale(Transform& t, const Vector3& v, float w);
    void Float(const PropertyTarget& p, float v, float w);
    void Tint(const PropertyTarget& p, const Color& c, float w);
    void End();

private:
    enum Channel { kPosition, kRotation, kScale, kFloat, kColor };
    struct Slot {
        const void* key;
        Channel channel;
        const std::string* name;
        Transform* transform;
        PropertyTarget property;
        float v[4];
        float weight;
    };
    Slot& Find(const void* key, Channel ch, const std::string* name);
    bool blend_ = false;
    std::vector<Slot> slots_;
};

}  // namespace qv

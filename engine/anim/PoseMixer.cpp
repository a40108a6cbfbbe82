/*
 * Either passes animated values straight to their targets or averages them by weight, as chosen in
 * Begin. When blending, each call adds to a slot for its target and channel, and End turns the
 * sums into values and writes them. Nothing reaches a target before End in that mode. Slots keep
 * raw pointers to targets and names, so these must stay valid until End.
 */
#include "engine/anim/PoseMixer.h"

#include "engine/anim/AnimatedProperties.h"
#include "engine/core/Transform.h"

namespace qv {

// A direct field takes precedence over a named property; a target with neither is ignored.
void PropertyTarget::Write(float v) const {
    if (floatField)
        *floatField = v;
    else if (receiver && name)
        receiver->SetAnimatedFloat(*name, v);
}

void PropertyTarget::Write(const Color& c) const {
    if (colorField)
        *colorField = c;
    else if (receiver && name)
        receiver->SetAnimatedColor(*name, c);
}

// A field's address identifies one property, but a receiver can hold many, so its key needs the
// name as well.
const void* PropertyTarget::key() const {
    if (floatField) return floatField;
    if (colorField) return colorField;
    return receiver;
}

void PoseMixer::Begin(bool blend) {
    blend_ = blend;
    slots_.clear();
}

// Names are compared by content, so two clips with their own copies of a name share a slot. The
// returned reference lasts only until the next call, since adding a slot may move the vector.
PoseMixer::Slot& PoseMixer::Find(const void* key, Channel ch, const std::string* name) {
    for (Slot& s : slots_)
        if (s.key == key && s.channel == ch && (!name || !s.name || *s.name == *name)) return s;
    slots_.push_back(Slot{key, ch, name, nullptr, {}, {0, 0, 0, 0}, 0});
    return slots_.back();
}

void PoseMixer::Position(Transform& t, const Vector3& v, float w) {
    if (!blend_) return t.SetLocalPosition(v);
    // No slot is made for zero weight, so a target touched only by such clips keeps its current
    // value.
    if (w <= 0) return;
    Slot& s = Find(&t, kPosition, nullptr);
    s.transform = &t;
    s.v[0] += v.x * w, s.v[1] += v.y * w, s.v[2] += v.z * w;
    s.weight += w;
}

// A quaternion and its negation are the same rotation, yet adding them at equal weight cancels to
// zero; the sign flip prevents that.
void PoseMixer::Rotation(Transform& t, const Quaternion& q, float w) {
    if (!blend_) return t.SetLocalRotation(q);
    if (w <= 0) return;
    Slot& s = Find(&t, kRotation, nullptr);
    s.transform = &t;
    // Keep every quaternion on the hemisphere of the first one so the average is meaningful.
    float sign = s.weight > 0 && s.v[0] * q.x + s.v[1] * q.y + s.v[2] * q.z + s.v[3] * q.w < 0
                     ? -1.0f
                     : 1.0f;
    s.v[0] += q.x * w * sign, s.v[1] += q.y * w * sign, s.v[2] += q.z * w * sign,
        s.v[3] += q.w * w * sign;
    s.weight += w;
}

void PoseMixer::Scale(Transform& t, const Vector3& v, float w) {
    if (!blend_) return t.SetLocalScale(v);
    if (w <= 0) return;
    Slot& s = Find(&t, kScale, nullptr);
    s.transform = &t;
    s.v[0] += v.x * w, s.v[1] += v.y * w, s.v[2] += v.z * w;
    s.weight += w;
}

void PoseMixer::Float(const PropertyTarget& p, float v, float w) {
    if (!blend_) return p.Write(v);
    if (w <= 0) return;
    Slot& s = Find(p.key(), kFloat, p.floatField ? nullptr : p.name);
    s.property = p;
    s.v[0] += v * w;
    s.weight += w;
}

void PoseMixer::Tint(const PropertyTarget& p, const Color& c, float w) {
    if (!blend_) return p.Write(c);
    if (w <= 0) return;
    Slot& s = Find(p.key(), kColor, p.colorField ? nullptr : p.name);
    s.property = p;
    s.v[0] += c.r * w, s.v[1] += c.g * w, s.v[2] += c.b * w, s.v[3] += c.a * w;
    s.weight += w;
}

void PoseMixer::End() {
    if (!blend_) return;
    for (const Slot& s : slots_) {
        if (s.weight <= 0) continue;
        // Weights need not add up to 1: 2 at weight 0.1 and 6 at 0.3 sum to 2.0, and dividing by
        // 0.4 gives 5.
        float k = 1.0f / s.weight;
        switch (s.channel) {
            case kPosition:
                s.transform->SetLocalPosition({s.v[0] * k, s.v[1] * k, s.v[2] * k});
                break;
            case kRotation:
                // Normalizing removes the total weight as well, so the sum needs no k.
                s.transform->SetLocalRotation(
                    Quaternion{s.v[0], s.v[1], s.v[2], s.v[3]}.Normalized());
                break;
            case kScale:
                s.transform->SetLocalScale({s.v[0] * k, s.v[1] * k, s.v[2] * k});
                break;
            case kFloat:
                s.property.Write(s.v[0] * k);
                break;
            case kColor:
                s.property.Write(Color{s.v[0] * k, s.v[1] * k, s.v[2] * k, s.v[3] * k});
                break;
        }
    }
    slots_.clear();
    // Calls made after this write straight through until another Begin asks for blending.
    blend_ = false;
}

}  // namespace qv

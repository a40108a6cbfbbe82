#pragma once
// A named, keyframed animation: tracks on descendants found by path ("" is the
// animated object itself, "Body/ArmL" a path of children) and events that call
// methods by name on the animated object. Built once by content code, then
// shared read-only between every player that uses it:
//   AnimationClip c("Run", WrapMode::Loop);
//   c.Track("Body/LegL").Rotation({{0, {30, 0, 0}}, {0.25f, {-30, 0, 0}}, {0.5f, {30, 0, 0}}});
//   c.Event(0.25f, "FootStep");
//   AnimationClipRef run = c.Share();
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Methods.h"

namespace qv {

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
enum class Interp { Linear, Smooth, Step };

template <class T>
struct Keyframe {
    float time = 0;
    T value{};
};

// Keys sorted by time; outside the keyed range the end values hold. Evaluate
// exists for float, Vector3, Quaternion, Color and bool (always stepped).
template <class T>
struct Curve {
    std::vector<Keyframe<T>> keys;
    Interp interp = Interp::Linear;
    bool empty() const { return keys.empty(); }
    float endTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    T Evaluate(float t) const;
};

// Property tracks drive a field of a component on the target: a reflected
// field by name (component "Image", property "color"), or anything a component
// accepts through AnimatedProperties (component "" matches any, e.g. "_Color").
struct FloatPropertyTrack {
    std::string component;
    std::string property;
    Curve<float> curve;
};
struct ColorPropertyTrack {
    std::string component;
    std::string property;
    Curve<Color> curve;
};

struct ClipTrack {
    std::string path;
    Curve<Vector3> position;
    Curve<Vector3> euler;        // degrees, interpolated per component
    Curve<Quaternion> rotation;  // shortest-arc; used when euler is empty
    Curve<Vector3> scale;
    Curve<bool> active;  // always stepped
    std::vector<FloatPropertyTrack> floats;
    std::vector<ColorPropertyTrack> colors;
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    MethodArg arg;
};

class AnimationClip;
using AnimationClipRef = std::shared_ptr<const AnimationClip>;

class AnimationClip {
public:
    // Adds keys to one track; every call returns itself for chaining.
    class TrackBuilder {
    public:
        TrackBuilder& Position(std::vector<Keyframe<Vector3>> keys, Interp i = Interp::Linear);
        TrackBuilder& Rotation(std::vector<Keyframe<Vector3>> eulerDegrees, Interp i = Interp::Linear);
        TrackBuilder& RotationQ(std::vector<Keyframe<Quaternion>> keys, Interp i = Interp::Linear);
        TrackBuilder& Scale(std::vector<Keyframe<Vector3>> keys, Interp i = Interp::Linear);
        TrackBuilder& Active(std::vector<Keyframe<bool>> keys);
        TrackBuilder& FloatProperty(std::string component, std::string property,
                                    std::vector<Keyframe<float>> keys, Interp i = Interp::Linear);
        TrackBuilder& ColorProperty(std::string component, std::string property,
                                    std::vector<Keyframe<Color>> keys, Interp i = Interp::Linear);

    private:
        friend class AnimationClip;
        TrackBuilder(AnimationClip& clip, size_t index) : clip_(clip), index_(index) {}
        ClipTrack& track() const { return clip_.tracks_[index_]; }
        AnimationClip& clip_;
        size_t index_;
    };

    explicit AnimationClip(std::string name, WrapMode wrap = WrapMode::Once);

    // Same path twice gives the same track.
    TrackBuilder Track(const std::string& path);
    AnimationClip& Event(float time, std::string function, MethodArg arg = {});
    // Without an explicit length the clip lasts until its last key or event.
    AnimationClip& SetLength(float seconds);
    AnimationClip& SetWrapMode(WrapMode w);
    AnimationClipRef Share() const;

    const std::string& name() const { return name_; }
    float length() const { return length_ >= 0 ? length_ : autoLength_; }
    WrapMode wrapMode() const { return wrap_; }
    const std::vector<ClipTrack>& tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }  // sorted by time

private:
    void Extend(float t) { autoLength_ = std::max(autoLength_, t); }
    std::string name_;
    WrapMode wrap_;
    float length_ = -1;
    float autoLength_ = 0;
    std::vector<ClipTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

}  // namespace qv

/*
 * Builds keyframed clips and reads values from their curves. Track returns a builder whose setters
 * pass their keys through Fill, which sorts them, stores them and stretches the automatic length.
 * Evaluate depends on that order, since it finds the segment around a time by binary search. A
 * builder refers to its clip, so the clip must outlive it; Share hands out a const copy that later
 * edits do not reach.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace qv {

namespace {

template <class T>
T Mix(const T& a, const T& b, float u) {
    return a * (1.0f - u) + b * u;
}

// Written with only addition and scaling, so one body serves float, vectors and colours. Keys at
// practically the same time give a zero slope instead of a huge one.
template <class T>
T Slope(const T& a, const T& b, float dt) {
    return dt > 1e-6f ? (b + a * -1.0f) * (1.0f / dt) : a * 0.0f;
}

// Index of the segment [i, i+1] holding t; keys.size() >= 2 and t inside the range.
template <class T>
size_t Segment(const std::vector<Keyframe<T>>& keys, float t) {
    // Finds the first key later than t and steps back one. With keys at 0, 0.5 and 1, t = 0.5
    // finds index 2 and gives segment 1; of several keys at one time, the last starts the segment.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Keyframe<T>& k) { return v < k.time; });
    size_t i = static_cast<size_t>(it - keys.begin());
    return std::min(i == 0 ? 0 : i - 1, keys.size() - 2);
}

// Catmull-Rom through the keys, flat at both ends so loops rest on their end poses.
template <class T>
T Hermite(const std::vector<Keyframe<T>>& k, size_t i, float t) {
    const Keyframe<T>& a = k[i];
    const Keyframe<T>& b = k[i + 1];
    float h = b.time - a.time;
    if (h <= 1e-6f) return b.value;
    float u = (t - a.time) / h;
    T zero = a.value * 0.0f;
    // An inner key's slope runs between its two neighbours. With just two keys both slopes are
    // zero, and going from 0 to 1 over one second gives 0.15625 at t = 0.25.
    T m0 = i == 0 ? zero : Slope(k[i - 1].value, b.value, b.time - k[i - 1].time);
    T m1 = i + 2 >= k.size() ? zero : Slope(a.value, k[i + 2].value, k[i + 2].time - a.time);
    float u2 = u * u, u3 = u2 * u;
    return a.value * (2 * u3 - 3 * u2 + 1) + m0 * (h * (u3 - 2 * u2 + u)) +
           b.value * (-2 * u3 + 3 * u2) + m1 * (h * (u3 - u2));
}

template <class T>
void SortKeys(std::vector<Keyframe<T>>& keys) {
    // Stable, so keys sharing a time keep the order given, which decides the value after a jump.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.time < b.time; });
}

}  // namespace

template <class T>
T Curve<T>::Evaluate(float t) const {
    if (keys.empty()) return T{};
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t i = Segment(keys, t);
    const Keyframe<T>& a = keys[i];
    const Keyframe<T>& b = keys[i + 1];
    if constexpr (std::is_same_v<T, bool>) {
        return a.value;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        float h = b.time - a.time;
        float u = h > 1e-6f ? (t - a.time) / h : 1.0f;
        if (interp == Interp::Step) return a.value;
        // Eases within each segment, so a rotation comes to rest at every key, whereas Hermite can
        // pass through inner keys without stopping.
        if (interp == Interp::Smooth) u = u * u * (3 - 2 * u);
        return Quaternion::Slerp(a.value, b.value, u);
    } else {
        if (interp == Interp::Step) return a.value;
        if (interp == Interp::Smooth) return Hermite(keys, i, t);
        float h = b.time - a.time;
        return h > 1e-6f ? Mix(a.value, b.value, (t - a.time) / h) : b.value;
    }
}

// Evaluate is defined only here, so each value type needs an instantiation or its users elsewhere
// fail to link.
template struct Curve<float>;
template struct Curve<Vector3>;
template struct Curve<Quaternion>;
template struct Curve<Color>;
template struct Curve<bool>;

// ------------------------------------------------------------- builder

AnimationClip::AnimationClip(std::string name, WrapMode wrap)
    : name_(std::move(name)), wrap_(wrap == WrapMode::Default ? WrapMode::Once : wrap) {}

AnimationClip::TrackBuilder AnimationClip::Track(const std::string& path) {
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i].path == path) return TrackBuilder(*this, i);
    // Builders keep an index, not a reference, because growing the vector may move the tracks.
    tracks_.push_back({});
    tracks_.back().path = path;
    return TrackBuilder(*this, tracks_.size() - 1);
}

AnimationClip& AnimationClip::Event(float time, std::string function, MethodArg arg) {
    time = std::max(0.0f, time);
    // Inserting behind events of equal time keeps them in the order they were added.
    auto it = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(it, AnimationEvent{time, std::move(function), std::move(arg)});
    Extend(time);
    return *this;
}

AnimationClip& AnimationClip::SetLength(float seconds) {
    // Any value from 0 up overrides the automatic length, so a negative one becomes an explicit 0,
    // not a return to automatic.
    length_ = std::max(0.0f, seconds);
    return *this;
}

AnimationClip& AnimationClip::SetWrapMode(WrapMode w) {
    // Default in a player means asking the clip, so the clip itself must hold a concrete mode.
    wrap_ = w == WrapMode::Default ? WrapMode::Once : w;
    return *this;
}

AnimationClipRef AnimationClip::Share() const {
    return std::make_shared<const AnimationClip>(*this);
}

template <class T>
static void Fill(Curve<T>& c, std::vector<Keyframe<T>>&& keys, Interp i, float& autoLength) {
    SortKeys(keys);
    c.keys = std::move(keys);
    c.interp = i;
    // Only grows: a shorter curve set later leaves the length as it was.
    autoLength = std::max(autoLength, c.endTime());
}

AnimationClip::TrackBuilder& AnimationClip::TrackBuilder::Position(std::vector<Keyframe<Vector3>> keys,
                                                                   Interp i) {
    Fill(track().position, std::move(keys), i, clip_.autoLength_);
    return *this;
}

AnimationClip::TrackBuilder& AnimationClip::TrackBuilder::Rotation(
    std::vector<Keyframe<Vector3>> eulerDegrees, Interp i) {
    Fill(track().euler, std::move(eulerDegrees), i, clip_.autoLength_);
    track().rotation.keys.clear();
    return *this;
}

AnimationClip::TrackBuilder& AnimationClip::TrackBuilder::RotationQ(
    std::vector<Keyframe<Quaternion>> keys, Interp i) {
    Fill(track().rotation, std::move(keys), i, clip_.autoLength_);
    // Euler keys take precedence when present, so they are removed for these to count.
    track().euler.keys.clear();
    return *this;
}

AnimationClip::TrackBuilder& AnimationClip::TrackBuilder::Scale(std::vector<Keyframe<Vector3>> keys,
                                                                Interp i) {
    Fill(track().scale, std::move(keys), i, clip_.autoLength_);
    return *this;
}

AnimationClip::TrackBuilder& AnimationClip::TrackBuilder::Active(std::vector<Keyframe<bool>> keys) {
    Fill(track().active, std::move(keys), Interp::Step, clip_.autoLength_);
    return *this;
}

AnimationClip::TrackBuilder& AnimationClip::TrackBuilder::FloatProperty(
    std::string component, std::string property, std::vector<Keyframe<float>> keys, Interp i) {
    FloatPropertyTrack p{std::move(component), std::move(property), {}};
    Fill(p.curve, std::move(keys), i, clip_.autoLength_);
    // Appends, so a second call for the same property adds another track.
    track().floats.push_back(std::move(p));
    return *this;
}

AnimationClip::TrackBuilder& AnimationClip::TrackBuilder::ColorProperty(
    std::string component, std::string property, std::vector<Keyframe<Color>> keys, Interp i) {
    ColorPropertyTrack p{std::move(component), std::move(property), {}};
    Fill(p.curve, std::move(keys), i, clip_.autoLength_);
    track().colors.push_back(std::move(p));
    return *this;
}

}  // namespace qv

#pragma once
// The objects and fields one clip drives under one animated object, found by
// path on first use and found again when a target is destroyed or moved out of
// the hierarchy. A copied binding starts empty, so a cloned player binds to
// its own copy of the hierarchy.
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class Component;

class ClipBinding {
public:
    ClipBinding() = default;
    ClipBinding(const ClipBinding&) {}
    ClipBinding& operator=(const ClipBinding&) {
        Reset();
        return *this;
    }

    // Writes the clip's pose at clip time t with weight w.
    void Apply(GameObject& root, const AnimationClipRef& clip, float t, float w, PoseMixer& mixer);
    void Reset();

private:
    struct PropertyBinding {
        Ref<Component> component;
        PropertyTarget target;
    };
    struct TrackBinding {
        Ref<GameObject> target;
        std::vector<PropertyBinding> floats;
        std::vector<PropertyBinding> colors;
    };
    bool Bound(GameObject& root, const AnimationClipRef& clip) const;
    void Bind(GameObject& root, const AnimationClipRef& clip);
    GameObject* Target(GameObject& root, const ClipTrack& track, TrackBinding& b);

    std::weak_ptr<const AnimationClip> clip_;
    const GameObject* root_ = nullptr;
    std::vector<TrackBinding> tracks_;
};

}  // namespace qv

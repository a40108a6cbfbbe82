/*
 * Applies one clip's tracks at a given time and weight to a hierarchy, handing transforms, floats
 * and colors to a PoseMixer and switching objects on or off directly. Lookups are lazy and cached
 * at two levels: track path to object, then property name to a component's field or receiver.
 * Apply first checks that the cache belongs to this clip and root, then that each track's object
 * is still under the root, and looks up again whatever no longer holds. A failed lookup skips that
 * track or property without a message and is retried on the next Apply.
 */
#include "engine/anim/ClipBinding.h"

#include "engine/anim/AnimatedProperties.h"
#include "engine/core/GameObject.h"

namespace qv {

namespace {

// Records the address of the first matching field, separately for float and Color, so a field of
// the other type with the same name does not hide the wanted one. The name is held by reference
// and must outlive the finder.
class FieldFinder : public FieldVisitor {
public:
    explicit FieldFinder(const std::string& name) : name_(name) {}
    void Field(const char* n, float& v) override {
        if (index < 0 && !floatField && name_ == n) floatField = &v;
    }
    void Field(const char* n, Color& v) override {
        if (index < 0 && !colorField && name_ == n) colorField = &v;
    }
    float* floatField = nullptr;
    Color* colorField = nullptr;

private:
    const std::string& name_;
};

// First component on the object that has the property: a reflected field of
// the right type, else a receiver of animated properties.
template <bool IsColor>
bool Resolve(GameObject& go, const std::string& component, const std::string& property,
             Ref<Component>& outComponent, PropertyTarget& out) {
    std::vector<Component*> comps;
    go.GetComponents<Component>(comps);
    for (Component* c : comps) {
        if (!component.empty() && component != c->TypeName()) continue;
        FieldFinder finder(property);
        c->VisitFields(finder);
        // Cleared for each candidate so that nothing from a rejected component carries over. The
        // target points at the property name inside the clip's track, so it is usable only while
        // that clip lives.
        out = {};
        out.name = &property;
        if constexpr (IsColor)
            out.colorField = finder.colorField;
        else
            out.floatField = finder.floatField;
        // A receiver is accepted without asking whether it knows the name. With an empty component
        // name the search therefore ends at the first component that has either the field or the
        // interface.
        if (!out.floatField && !out.colorField) out.receiver = dynamic_cast<AnimatedProperties*>(c);
        if (out.floatField || out.colorField || out.receiver) {
            outComponent = c;
            return true;
        }
    }
    // An empty component marks the binding as unresolved, so Apply searches again next time and
    // can find a component added in the meantime.
    outComponent.Reset();
    return false;
}

}  // namespace

void ClipBinding::Reset() {
    clip_.reset();
    root_ = nullptr;
    tracks_.clear();
}

// Compares ownership instead of addresses: the weak reference keeps the old control block
// allocated, so a new clip placed at a freed clip's address does not pass for the old one. Two
// pointers share an owner when neither orders before the other.
bool ClipBinding::Bound(GameObject& root, const AnimationClipRef& clip) const {
    return root_ == &root && !clip_.owner_before(clip) && !clip.owner_before(clip_);
}

void ClipBinding::Bind(GameObject& root, const AnimationClipRef& clip) {
    clip_ = clip;
    root_ = &root;
    // The cache mirrors the layout of the clip's tracks because Apply uses the same i and j for
    // both. Entries start empty and are filled by Target and Resolve.
    tracks_.assign(clip->tracks().size(), {});
    for (size_t i = 0; i < tracks_.size(); ++i) {
        tracks_[i].floats.resize(clip->tracks()[i].floats.size());
        tracks_[i].colors.resize(clip->tracks()[i].colors.size());
    }
}

GameObject* ClipBinding::Target(GameObject& root, const ClipTrack& track, TrackBinding& b) {
    GameObject* go = b.target.get();
    if (go && (go == &root || go->transform().IsChildOf(&root.transform()))) return go;
    // The cached components belong to the previous object; if they stayed, Apply would go on
    // driving its fields after the path leads elsewhere.
    for (auto& p : b.floats) p.component.Reset();
    for (auto& p : b.colors) p.component.Reset();
    if (track.path.empty()) {
        go = &root;
    } else {
        Transform* t = root.transform().Find(track.path);
        go = t ? t->gameObject() : nullptr;
    }
    b.target = go;
    return go;
}

void ClipBinding::Apply(GameObject& root, const AnimationClipRef& clip, float t, float w,
                        PoseMixer& mixer) {
    if (!clip) return;
    if (!Bound(root, clip)) Bind(root, clip);
    const std::vector<ClipTrack>& tracks = clip->tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        const ClipTrack& track = tracks[i];
        TrackBinding& b = tracks_[i];
        GameObject* go = Target(root, track, b);
        if (!go) continue;
        Transform& tr = go->transform();
        if (!track.position.empty()) mixer.Position(tr, track.position.Evaluate(t), w);
        // Euler keys win when a track has both kinds, so the rotation is handed to the mixer only
        // once per track.
        if (!track.euler.empty())
            mixer.Rotation(tr, Quaternion::Euler(track.euler.Evaluate(t)), w);
        else if (!track.rotation.empty())
            mixer.Rotation(tr, track.rotation.Evaluate(t), w);
        if (!track.scale.empty()) mixer.Scale(tr, track.scale.Evaluate(t), w);
        for (size_t j = 0; j < track.floats.size(); ++j) {
            const FloatPropertyTrack& p = track.floats[j];
            PropertyBinding& pb = b.floats[j];
            // The target may hold a raw pointer to a field inside the component, so the component
            // reference is tested before each use and a lost one is resolved anew.
            if (!pb.component &&
                !Resolve<false>(*go, p.component, p.property, pb.component, pb.target))
                continue;
            mixer.Float(pb.target, p.curve.Evaluate(t), w);
        }
        for (size_t j = 0; j < track.colors.size(); ++j) {
            const ColorPropertyTrack& p = track.colors[j];
            PropertyBinding& pb = b.colors[j];
            if (!pb.component &&
                !Resolve<true>(*go, p.component, p.property, pb.component, pb.target))
                continue;
            mixer.Tint(pb.target, p.curve.Evaluate(t), w);
        }
        // Visibility does not blend: the clip that holds most of the weight decides.
        if (!track.active.empty() && w >= 0.5f) {
            bool on = track.active.Evaluate(t);
            // Calls SetActive only on a change, so a clip that holds one value does not repeat the
            // call on each Apply.
            if (go->activeSelf() != on) go->SetActive(on);
        }
    }
}

}  // namespace qv

/*
 * Owns a world's game objects and takes them through creation, activation, per-frame updates and
 * destruction. Step runs one frame in a fixed order, from systems and starts through fixed steps,
 * updates, delayed calls, sequences and late updates to destruction, scene loads and rendering.
 * Destroy requests are queued and drained after the late updates, and activation inside a batch
 * waits for the outermost EndBatch. Update lists are edited by nulling entries, which are squeezed
 * out after the pass. A thread-local pointer names the world that the static helpers act on.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>

namespace qv {

namespace {
thread_local World* gCurrent = nullptr;

// The map is built on first use, so a scene registered from another file's static initializer
// finds it ready.
std::map<std::string, SceneBuilder>& SceneRegistry() {
    static std::map<std::string, SceneBuilder> r;
    return r;
}

// These values index lists_, listIndex_ and kListHook alike, so their order and that of kListHook
// must change together.
enum { kUpdate = 0, kLate = 1, kFixed = 2 };
const uint8_t kListHook[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
}  // namespace

World::World() {
    // Remembered so that the destructor can hand the thread back to the world that was current
    // before.
    previousCurrent_ = gCurrent;
    gCurrent = this;
}

World::~World() {
    World* saved = gCurrent;
    // Callbacks run during teardown, and those that go through World::Current must reach this
    // world.
    gCurrent = this;
    // Tear down like a scene unload so OnDisable/OnDestroy still run.
    for (auto& o : objects_) {
        // Clearing roots is enough, because UnloadSceneObjects looks at the persistent flag of
        // roots only and takes their children along.
        if (!o->transform().parent()) o->persistent_ = false;
    }
    UnloadSceneObjects();
    // What is left here was not stopped along with an owner; destroying the root handle frees its
    // coroutine frame.
    for (auto& s : sequences_)
        if (s.root) s.root.destroy();
    objects_.clear();
    systems_.clear();
    // If another world was current on entry, it stays current; otherwise the one recorded by the
    // constructor returns.
    gCurrent = saved == this ? previousCurrent_ : saved;
}

World* World::Current() {
    return gCurrent;
}
void World::MakeCurrent() {
    gCurrent = this;
}

// ---------------------------------------------------------------- objects

void World::HierarchyChanged(const Transform* at) {
    // The general version rises on every change. The watched one rises at most once, when `at` or
    // an ancestor watches its tree; a null `at` means a change at root level and touches only the
    // first.
    ++hierarchyVersion_;
    for (const Transform* t = at; t; t = t->parent())
        if (t->gameObject()->watchesTree_) {
            ++watchedTreeVersion_;
            return;
        }
}

GameObject* World::NewObject(const std::string& name, Transform* parent, bool isTemplate) {
    parent = StagedParent(parent);
    HierarchyChanged(parent);
    auto obj = std::make_unique<GameObject>(this, name);
    GameObject* raw = obj.get();
    // Template status is inherited, so whatever is created under a template is a template too.
    raw->isTemplate_ = isTemplate || (parent && parent->gameObject()->isTemplate());
    raw->worldIndex_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(obj));
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
    }
    // Activity is worked out after the object is linked in; a root counts as having an active
    // parent.
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy() : true;
    raw->RefreshActive(parentActive);
    return raw;
}

void World::NoteMoved(Transform* t) {
    // MarkChanged queues only while movedSlot_ is negative, so storing the index here keeps a
    // transform from being listed twice.
    t->movedSlot_ = static_cast<int>(moved_.size());
    moved_.push_back(t);
}

void World::TakeMovedTransforms(std::vector<Transform*>& out) {
    out.clear();
    // The swap leaves moved_ empty and lets it reuse the caller's old buffer. Resetting the slots
    // lets later changes queue again. Entries of objects destroyed meanwhile are null, and callers
    // must skip them.
    out.swap(moved_);
    for (Transform* t : out)
        if (t) t->movedSlot_ = -1;
}

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    return NewObject(name, parent, false);
}

GameObject* World::CreateTemplate(const std::string& name, Transform* parent) {
    return NewObject(name, parent, true);
}

// Copies one object and then its children recursively, entering each original and its copy in
// `map`. References in the copied components may still point into the source tree, and nothing is
// activated yet; Instantiate does both afterwards.
GameObject* World::CloneTree(const GameObject* src, Transform* parent,
                             std::unordered_map<const Object*, Object*>& map) {
    HierarchyChanged(parent);
    auto obj = std::make_unique<GameObject>(this, src->name_);
    GameObject* dst = obj.get();
    dst->worldIndex_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(obj));
    map[src] = dst;
    dst->tag_ = src->tag_;
    dst->layer_ = src->layer_;
    dst->activeSelf_ = src->activeSelf_;
    // Taken from the new parent and not from the source, so a template cloned to the root or under
    // a live object becomes a live object.
    dst->isTemplate_ = parent ? parent->gameObject()->isTemplate() : false;
    dst->transform_.localPosition_ = src->transform_.localPosition_;
    dst->transform_.localRotation_ = src->transform_.localRotation_;
    dst->transform_.localScale_ = src->transform_.localScale_;
    if (parent) {
        dst->transform_.parent_ = parent;
        parent->children_.push_back(&dst->transform_);
    }
    dst->components_.reserve(src->components_.size());
    for (auto& c : src->components_) {
        // A destroyed component stays in the vector until ProcessDestroyQueue frees it, so it has
        // to be skipped here.
        if (c->destroyed_) continue;
        std::unique_ptr<Component> copy = c->Clone();
        map[c.get()] = copy.get();
        dst->AttachComponent(std::move(copy), c->hooks_);
    }
    for (Transform* child : src->transform_.children_)
        CloneTree(child->owner_, &dst->transform_, map);
    return dst;
}

namespace {
// Redirects references inside the cloned tree to the copies and leaves the others alone. If a
// cloned enemy refers to its own child and to the player, the copy refers to its own new child and
// to the same player.
class RemapVisitor : public FieldVisitor {
public:
    explicit RemapVisitor(const std::unordered_map<const Object*, Object*>& m) : map_(m) {}
    void Field(const char*, RefBase& r) override {
        Object* o = r.object();
        if (!o) return;
        auto it = map_.find(o);
        if (it != map_.end()) r.Rebind(it->second);
    }

private:
    const std::unordered_map<const Object*, Object*>& map_;
};
}  // namespace

GameObject* World::Instantiate(const GameObject* original, Transform* parent) {
    if (!original || original->destroyed_) return nullptr;
    std::unordered_map<const Object*, Object*> map;
    map.reserve(64);
    parent = StagedParent(parent);
    // The batch holds back Awake and OnEnable until the whole tree is copied, its references are
    // remapped and its activity is set.
    BeginBatch();
    GameObject* root = CloneTree(original, parent, map);
    root->name_ += "(Clone)";
    RemapVisitor remap(map);
    for (auto& [from, to] : map) {
        (void)from;
        // The map also holds game objects; the cast picks out the components, which are what
        // carries reflected fields.
        if (auto* c = dynamic_cast<Component*>(to)) c->VisitFields(remap);
    }
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy() : true;
    // A copy placed under a template is refreshed as inactive, so its components do not awake.
    root->RefreshActive(parentActive && !root->isTemplate_);
    EndBatch();
    return root;
}

GameObject* World::Instantiate(const GameObject* original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    if (!original || original->destroyed_) return nullptr;
    // With this outer batch the inner EndBatch only lowers the depth from 2 to 1, so Awake already
    // sees the requested position and rotation.
    BeginBatch();
    GameObject* root = Instantiate(original, parent);
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    EndBatch();
    return root;
}

void World::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroyed_) return;
    if (delay > 0) {
        // The delay counts scaled time: asked at 10 with a delay of 2, the object is due at 12,
        // and a time scale of 0 holds it off. Zero or negative delays go straight to the queue.
        delayedDestroy_.push_back({obj, time_.time + delay});
        return;
    }
    destroyQueue_.push_back(obj);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    destroyComponentQueue_.push_back(c);
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Detached first, because the persistent flag counts on roots only; the children then survive
    // with their root.
    obj->transform().SetParent(nullptr, true);
    obj->persistent_ = true;
}

// A linear search that returns the first match in objects_ order. Templates and inactive objects
// are not found.
GameObject* World::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->isTemplate_ && !o->destroyed_ && o->activeInHierarchy_ && o->name_ == name)
            return o.get();
    return nullptr;
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    HierarchyChanged(&c->gameObject()->transform());
    // Disabling comes before OnDestroy, and a component that never awoke gets no OnDestroy. The
    // memory stays until ProcessDestroyQueue erases flagged components.
    DeactivateComponent(c);
    c->CancelInvoke();
    c->StopAllSequences();
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
}

void World::DestroyNow(GameObject* obj) {
    if (obj->destroyed_) return;
    HierarchyChanged(&obj->transform_);
    // Children first, so each sees its parent still alive in OnDestroy.
    std::vector<Transform*> kids = obj->transform_.children_;
    for (Transform* k : kids) DestroyNow(k->owner_);
    if (obj->activeInHierarchy_) {
        // Cleared before the callbacks, so an OnDisable that enables a sibling component cannot
        // activate it again: SetComponentEnabled stops at an inactive object.
        obj->activeInHierarchy_ = false;
        for (auto& c : obj->components_) DeactivateComponent(c.get());
    }
    // A second loop, so every component of the object has been disabled before the first OnDestroy
    // runs.
    for (auto& c : obj->components_) {
        c->CancelInvoke();
        c->StopAllSequences();
        if (c->awoken_ && !c->destroyed_) c->OnDestroy();
        c->destroyed_ = true;
    }
    obj->destroyed_ = true;
    ++destroyedCount_;
    if (int slot = obj->transform_.movedSlot_; slot >= 0) {
        // Nulled instead of erased, because the other transforms on the list hold their index in
        // movedSlot_.
        moved_[slot] = nullptr;
        obj->transform_.movedSlot_ = -1;
    }
    // Systems are told while the object's memory and its link to the parent still exist.
    for (auto& s : systems_) s->ObjectDestroyed(*this, *obj);
    if (obj->transform_.parent_) {
        auto& c = obj->transform_.parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), &obj->transform_), c.end());
        obj->transform_.parent_ = nullptr;
    }
    // Children still attached here, such as one added by a callback, become roots instead of
    // keeping a pointer to an object about to be freed.
    for (Transform* k : obj->transform_.children_) k->parent_ = nullptr;
    obj->transform_.children_.clear();
}

void World::ProcessDestroyQueue() {
    if (!delayedDestroy_.empty()) {
        for (auto& d : delayedDestroy_)
            if (d.time <= time_.time)
                if (GameObject* o = d.obj.get()) destroyQueue_.push_back(o);
        // Drops the entries just queued and also those whose object has died in the meantime.
        std::erase_if(delayedDestroy_,
                      [&](const Delayed& d) { return d.time <= time_.time || !d.obj; });
    }
    if (destroyQueue_.empty() && destroyComponentQueue_.empty()) return;
    // Callbacks may queue more destruction; drain until quiet.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        // The queue is moved out before any callback runs, so new requests land in an empty queue
        // and are taken by the next round instead of growing the vector being walked.
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) DestroyComponentNow(c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objs)
            if (GameObject* o = r.get()) DestroyNow(o);
    }
    for (int i = 0; i < 3; ++i) CompactList(i);
    // Free the memory of everything destroyed.
    for (auto& o : objects_) {
        // Components of a destroyed object are freed together with it below.
        if (o->destroyed_) continue;
        auto& cs = o->components_;
        std::erase_if(cs, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
    // Stable compaction in place. With [A, dead, B], B moves into slot 1, which frees the dead
    // object, gets worldIndex_ 1, and the resize drops the emptied tail.
    size_t w = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]->destroyed_) continue;
        if (w != i) objects_[w] = std::move(objects_[i]);
        objects_[w]->worldIndex_ = static_cast<int>(w);
        ++w;
    }
    objects_.resize(w);
}

void World::EndBatch() {
    // Only the outermost call goes on; one without a matching BeginBatch does nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Awake/OnEnable may create more objects; keep going until done.
    while (!pendingAwake_.empty()) {
        // The depth is already 0, so ActivateComponent now runs the callbacks directly. Handles
        // and activity are checked again below, since an earlier Awake may have destroyed or
        // deactivated a later component.
        auto list = std::move(pendingAwake_);
        pendingAwake_.clear();
        for (auto& r : list)
            if (Component* c = r.get())
                if (c->gameObject_->activeInHierarchy_) ActivateComponent(c);
    }
}

// ------------------------------------------------------------ components

void World::OnComponentAttached(Component* c) {
    if (inStagedStep_ && !c->gameObject_->activeInHierarchy_) staged_->made.push_back(c);
    if (c->gameObject_->activeInHierarchy_) ActivateComponent(c);
}

void World::ActivateComponent(Component* c) {
    if (c->destroyed_) return;
    if (batchDepth_ > 0) {
        pendingAwake_.push_back(c);
        return;
    }
    if (!c->awoken_) {
        // Set before the call, so that activation re-entered from Awake cannot run Awake twice.
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed this component or deactivated its object, and then OnEnable
        // must not follow.
        if (c->destroyed_ || !c->gameObject_->activeInHierarchy_) return;
    }
    // A disabled component on an active object still gets Awake, but neither updates nor OnEnable
    // until it is enabled.
    if (c->enabled_ && !c->registered_) {
        c->registered_ = true;
        RegisterForUpdates(c);
        c->OnEnable();
        // Start waits for RunStarts. Toggling a component before that may queue it twice, which
        // started_ makes harmless.
        if (!c->started_) pendingStart_.push_back(c);
    }
}

void World::DeactivateComponent(Component* c) {
    if (c->registered_) {
        // Neither awoken_ nor started_ is reset, so a later activation repeats OnEnable but not
        // Awake or Start.
        c->registered_ = false;
        UnregisterFromUpdates(c);
        c->OnDisable();
    }
    c->StopAllSequences();
}

void World::SetComponentEnabled(Component* c, bool enabled) {
    c->enabled_ = enabled;
    if (!c->gameObject_->activeInHierarchy_ || c->destroyed_) return;
    if (enabled) {
        ActivateComponent(c);
    } else if (c->registered_) {
        // Unlike DeactivateComponent, this leaves the component's sequences running.
        c->registered_ = false;
        UnregisterFromUpdates(c);
        c->OnDisable();
    }
}

void World::RegisterForUpdates(Component* c) {
    for (int i = 0; i < 3; ++i) {
        // A component joins only the passes whose bit is in hooks_, and listIndex_ remembers its
        // place in each for removal.
        if (!(c->hooks_ & kListHook[i])) continue;
        c->listIndex_[i] = static_cast<int>(lists_[i].size());
        lists_[i].push_back(c);
    }
}

void World::UnregisterFromUpdates(Component* c) {
    for (int i = 0; i < 3; ++i) {
        int idx = c->listIndex_[i];
        if (idx < 0) continue;
        lists_[i][idx] = nullptr;  // compacted after the current pass
        listDirty_[i] = true;
        c->listIndex_[i] = -1;
    }
}

// Squeezes out the null entries while keeping the order, and rewrites each listIndex_, since
// UnregisterFromUpdates would otherwise null the wrong entry.
void World::CompactList(int which) {
    if (!listDirty_[which]) return;
    auto& l = lists_[which];
    size_t w = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        if (!l[i]) continue;
        l[w] = l[i];
        l[w]->listIndex_[which] = static_cast<int>(w);
        ++w;
    }
    l.resize(w);
    listDirty_[which] = false;
}

void World::RunList(int which) {
    auto& l = lists_[which];
    size_t n = l.size();  // components registered during the pass wait for the next one
    for (size_t i = 0; i < n; ++i) {
        // Read by index each time, because a callback may register components and make the vector
        // reallocate.
        Component* c = l[i];
        // Null marks a component unregistered earlier in this pass. One that has not started is
        // skipped, so Start comes before its first update of any kind.
        if (!c || !c->started_) continue;
        switch (which) {
            case kUpdate:
                c->Update();
                break;
            case kLate:
                c->LateUpdate();
                break;
            default:
                c->FixedUpdate();
                break;
        }
    }
    CompactList(which);
}

void World::RunStarts() {
    // Repeats until nothing is queued, so components made inside a Start are started in the same
    // call.
    while (!pendingStart_.empty()) {
        auto list = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& r : list) {
            Component* c = r.get();
            // A component disabled before its start is dropped here; enabling it queues it again.
            if (!c || c->started_ || !c->registered_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// ------------------------------------------------------------- sequences

uint32_t World::StartSequence(Component* owner, Sequence seq) {
    if (!seq.valid()) return 0;
    uint32_t index;
    if (!freeSequences_.empty()) {
        index = freeSequences_.back();
        freeSequences_.pop_back();
    } else {
        index = static_cast<uint32_t>(sequences_.size());
        sequences_.push_back({});
    }
    SequenceSlot& s = sequences_[index];
    s.root = seq.release();
    // The root is the innermost coroutine at first; awaiting a nested sequence moves `current` to
    // that one, and its end moves it back.
    s.root.promise().current = s.root;
    s.owner = owner;
    s.stopRequested = false;
    ++sequenceCount_;
    // The high half holds the generation, the low 16 bits the slot: generation 3 in slot 5 gives
    // 196613.
    uint32_t id = (s.generation << 16) | index;
    // Entered before the first resume, because a sequence that ends without waiting is freed there
    // and has to be taken off this list. The id returned is then already stale, and StopSequence
    // ignores it.
    owner->sequences_.push_back(id);
    ResumeSequence(index);  // runs to its first wait, as a caller expects
    return id;
}

void World::ResumeSequence(uint32_t index) {
    SequenceSlot& s = sequences_[index];
    // Cleared so that the old condition does not linger; the next wait reached fills it in again.
    s.root.promise().wait = {};
    s.running = true;
    s.root.promise().current.resume();
    // Looked up again, because the resumed code may have started other sequences and grown
    // sequences_.
    SequenceSlot& after = sequences_[index];
    after.running = false;
    if (after.stopRequested || after.root.promise().finished) FreeSequence(index);
}

void World::FreeSequence(uint32_t index) {
    SequenceSlot& s = sequences_[index];
    if (!s.root) return;
    // A coroutine must not be destroyed while it executes. The request is noted, and
    // ResumeSequence frees the slot once control returns.
    if (s.running) {
        s.stopRequested = true;
        return;
    }
    uint32_t id = (s.generation << 16) | index;
    if (s.owner) std::erase(s.owner->sequences_, id);
    Sequence::Handle h = s.root;
    s.root = {};
    s.owner = nullptr;
    // Makes old ids for this slot stale. The generation wraps from 65535 to 1, skipping 0, so that
    // a reused slot 0 cannot yield the id 0 that StartSequence returns for failure.
    s.generation = (s.generation + 1) & 0xFFFF;
    if (s.generation == 0) s.generation = 1;
    --sequenceCount_;
    freeSequences_.push_back(index);
    // Last, because destroying the frame runs the destructors of its locals, and by now the slot
    // no longer refers to it.
    h.destroy();
}

void World::StopSequence(uint32_t id) {
    uint32_t index = id & 0xFFFF;
    if (index >= sequences_.size()) return;
    SequenceSlot& s = sequences_[index];
    // An id whose sequence has ended fails the generation test, even if another sequence uses the
    // slot now.
    if (!s.root || s.generation != (id >> 16)) return;
    FreeSequence(index);
}

void World::RunSequences() {
    // Slots added during the pass wait for the next one; their sequences have already run to their
    // first wait.
    size_t n = sequences_.size();
    for (uint32_t i = 0; i < n; ++i) {
        SequenceSlot& s = sequences_[i];
        if (!s.root || s.running) continue;
        const SequenceWait& w = s.root.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case SequenceWait::None:
                ready = true;
                break;
            case SequenceWait::Frame:
                ready = time_.frameCount > w.frame;
                break;
            case SequenceWait::Seconds:
                ready = time_.time >= w.until;
                break;
            case SequenceWait::Realtime:
                ready = time_.unscaledTime >= w.until;
                break;
            case SequenceWait::Until:
                // A wait without a predicate counts as fulfilled.
                ready = !w.predicate || w.predicate();
                break;
        }
        if (ready && sequences_[i].root) ResumeSequence(i);
    }
}

// ---------------------------------------------------------------- frame

void World::Step(float unscaledDt) {
    World* saved = gCurrent;
    gCurrent = this;
    TimeState& t = time_;
    unscaledDt = std::max(0.0f, unscaledDt);
    t.frameCount++;
    t.unscaledDeltaTime = unscaledDt;
    t.unscaledTime += unscaledDt;
    // The cap comes before the scale and leaves unscaledTime alone: a 0.5 s frame with a cap of
    // 1/3 and a scale of 0.5 advances game time by about 0.167 s and unscaled time by 0.5 s.
    t.deltaTime = std::min(unscaledDt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    // A running average seeded by the first nonzero frame: 0.02 followed by a frame of 0.03 gives
    // 0.022.
    t.smoothDeltaTime =
        t.smoothDeltaTime == 0 ? t.deltaTime : t.smoothDeltaTime * 0.8f + t.deltaTime * 0.2f;

    for (auto& s : systems_) s->FrameStart(*this);
    RunStarts();

    // The remainder carries over: 0.05 s at a step of 0.02 runs two steps and leaves about 0.01
    // for the next frame.
    t.fixedAccumulator += t.deltaTime;
    // A tiny tolerance keeps 0.1 s of frames from yielding 4.9999 steps.
    while (t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.fixedStepCount++;
        t.inFixedStep = true;
        for (auto& s : systems_) s->BeforeFixedStep(*this);
        RunList(kFixed);
        for (auto& s : systems_) s->FixedStep(*this);
        t.inFixedStep = false;
        // Components created in a fixed step get their Start before the next step or the coming
        // Update.
        RunStarts();
    }
    // The tolerance can take a step slightly early and leave a tiny negative remainder.
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;

    RunList(kUpdate);
    // Delayed calls and sequences run between the two passes, so LateUpdate sees what they
    // changed.
    scheduler_.Run(t.time);
    RunSequences();
    RunList(kLate);
    for (auto& s : systems_) s->LateFrame(*this);
    const uint64_t destroyedBefore = destroyedCount_;
    // Destruction waits until here, so an object passed to Destroy during Update still gets its
    // LateUpdate in this frame.
    ProcessDestroyQueue();
    // A scene that loaded, or objects freed just now, leave the UI lists built above pointing at
    // what is gone: list again.
    const bool loaded = FinishPendingLoads();
    if (loaded || destroyedCount_ != destroyedBefore)
        for (auto& s : systems_) s->LateFrame(*this);
    for (auto& s : systems_) s->Render(*this);
    gCurrent = saved ? saved : this;
}

// --------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    SceneRegistry()[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) {
    return SceneRegistry().count(name) > 0;
}

void World::UnloadSceneObjects() {
    // The size is read anew each time, because OnDisable and OnDestroy callbacks may create
    // objects, which are then unloaded too.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* root = objects_[i].get();
        if (root->destroyed_ || root->transform_.parent_) continue;
        if (root->persistent_) continue;
        DestroyNow(root);
    }
    ProcessDestroyQueue();
    // Compacts again, because DestroyNow was called directly above, and ProcessDestroyQueue
    // returns before its own cleanup when both queues are empty.
    size_t w = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]->destroyed_) continue;
        if (w != i) objects_[w] = std::move(objects_[i]);
        objects_[w]->worldIndex_ = static_cast<int>(w);
        ++w;
    }
    objects_.resize(w);
    for (int i = 0; i < 3; ++i) CompactList(i);
}

void World::LoadScene(const std::string& name) {
    auto it = SceneRegistry().find(name);
    if (it == SceneRegistry().end()) {
        // An unknown name returns before anything is unloaded, so the present scene stays.
        std::fprintf(stderr, "LoadScene: no scene named \"%s\"\n", name.c_str());
        return;
    }
    World* saved = gCurrent;
    gCurrent = this;
    CancelStagedLoad();
    UnloadSceneObjects();
    activeScene_ = name;
    // Objects made by the builder awake only once the whole scene has been built, so they can find
    // each other whatever the build order.
    BeginBatch();
    it->second(*this);
    EndBatch();
    gCurrent = saved ? saved : this;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->requestedFrame = time_.frameCount;
    if (!HasScene(name)) {
        std::fprintf(stderr, "LoadSceneAsync: no scene named \"%s\"\n", name.c_str());
        // Reported as done, so a caller that polls the operation does not wait forever.
        op->isDone = true;
        op->progress = 1;
        return op;
    }
    pendingLoads_.push_back(op);
    return op;
}

bool World::FinishPendingLoads() {
    if (pendingLoads_.empty()) return false;
    bool loaded = false;
    // A copy, because loading runs callbacks that may request further loads and change
    // pendingLoads_.
    auto loads = pendingLoads_;
    for (auto& op : loads) {
        // The load completes on a later frame than the one that asked for it.
        if (time_.frameCount < op->requestedFrame + 2) {
            // A load asked for in frame 10 can go ahead from frame 12 on.
            op->progress = 0.5f;
            continue;
        }
        if (IsStagedScene(op->sceneName)) {
            // The operation stays pending until the staged load reports that it is complete.
            if (!AdvanceStagedLoad(op)) continue;
        } else if (!op->allowSceneActivation) {
            // Held at 0.9 until the game allows activation; the operation is looked at again each
            // frame.
            op->progress = 0.9f;
            continue;
        } else {
            LoadScene(op->sceneName);
        }
        std::erase(pendingLoads_, op);
        loaded = true;
        op->progress = 1;
        op->isDone = true;
    }
    return loaded;
}

// ------------------------------------------------------ static helpers

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    // These helpers act on the thread's current world and return null when there is none.
    World* w = World::Current();
    return w ? w->Instantiate(original, parent) : nullptr;
}
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    World* w = World::Current();
    return w ? w->Instantiate(original, position, rotation, parent) : nullptr;
}
void Destroy(GameObject* obj, float delay) {
    // Goes to the object's own world, which need not be the current one.
    if (obj) obj->world().Destroy(obj, delay);
}
void Destroy(Component* c) {
    if (c && c->gameObject()) c->world().Destroy(c);
}
void DontDestroyOnLoad(GameObject* obj) {
    if (obj) obj->world().DontDestroyOnLoad(obj);
}

}  // namespace qv

#pragma once
// The world owns scenes, objects, time, the scheduler of delayed calls and
// sequences, and the engine systems. Static-style helpers (Time, Random,
// Physics …) act on the current world; every test makes its own.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace qv {

struct AsyncOperation {
    std::string sceneName;
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    long requestedFrame = 0;
};

using SceneBuilder = std::function<void(World&)>;
// A scene built over several frames; the steps share what they build through
// their captures, so a fresh list is made for every load.
using SceneSteps = std::vector<SceneBuilder>;
using SceneStepsMaker = std::function<SceneSteps()>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;

    static World* Current();
    void MakeCurrent();

    // --- objects ---
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // A template lives outside the running scene until copied by Instantiate.
    GameObject* CreateTemplate(const std::string& name, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    void Destroy(GameObject* obj, float delay = 0);
    void Destroy(Component* c);
    void DontDestroyOnLoad(GameObject* obj);
    GameObject* Find(const std::string& name) const;  // active objects only
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    size_t objectCount() const { return objects_.size(); }
    // Changes whenever an object is made or destroyed, a transform changes parent or sibling
    // order, or a component is added or destroyed; caches of the object tree key on it.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Changes only with the trees of watched objects (GameObject::WatchTree).
    uint64_t watchedTreeVersion() const { return watchedTreeVersion_; }
    // `at` is where the tree changed: the new or lost child's parent, the object itself.
    void HierarchyChanged(const Transform* at);
    // Transforms whose pose or parent changed since the last take, each once;
    // an entry is null when its object was destroyed meanwhile. The physics
    // takes them every step; nothing else relies on the list.
    void NoteMoved(Transform* t);
    void TakeMovedTransforms(std::vector<Transform*>& out);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Deferred activation: objects built inside a batch get Awake/OnEnable only
    // when the outermost batch ends, so they can find each other.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // --- the frame ---
    void Step(float unscaledDeltaTime);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Rng& rng() { return rng_; }
    Rng& looksRng() { return looksRng_; }  // Random::ForLooks
    Scheduler& scheduler() { return scheduler_; }

    // --- scenes ---
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    // A scene too big for one frame: LoadSceneAsync runs one step a frame while the
    // current scene plays on, the new objects waiting inactive under a hidden root
    // (so nothing of them draws, updates or wakes); on the frame after the last
    // step, once activation is allowed, the old scene goes and the new objects
    // wake in the order they were made. LoadScene builds it all at once.
    static void RegisterStagedScene(const std::string& name, SceneStepsMaker makeSteps);
    void LoadScene(const std::string& name);  // now
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    bool sceneLoadPending() const { return !pendingLoads_.empty(); }
    // Components of the staged scene built so far, in the order they were made; empty when
    // no staged load runs. The renderer sends their pictures and meshes ahead from here.
    const std::vector<Ref<Component>>& stagedComponents() const;

    // --- systems ---
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systemIndex_[std::type_index(typeid(T))] = &ref;
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- sequences (used by Component) ---
    uint32_t StartSequence(Component* owner, Sequence seq);
    void StopSequence(uint32_t id);
    size_t runningSequences() const { return sequenceCount_; }

    // Engine internals used by GameObject/Component.
    void OnComponentAttached(Component* c);
    void SetComponentEnabled(Component* c, bool enabled);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);

private:
    struct SequenceSlot {
        Sequence::Handle root;
        Component* owner = nullptr;
        uint32_t generation = 1;
        bool running = false;
        bool stopRequested = false;
    };
    void RegisterForUpdates(Component* c);
    void UnregisterFromUpdates(Component* c);
    void RunList(int which);
    void CompactList(int which);
    void RunStarts();
    void RunSequences();
    void ResumeSequence(uint32_t index);
    void FreeSequence(uint32_t index);
    void ProcessDestroyQueue();
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void UnloadSceneObjects();
    bool FinishPendingLoads();  // true when a scene was loaded
    static bool IsStagedScene(const std::string& name);
    // The staged load of op: false while steps or the activation are still to come.
    bool AdvanceStagedLoad(const std::shared_ptr<AsyncOperation>& op);
    void ActivateStagedScene();
    void CancelStagedLoad();
    Transform* StagedParent(Transform* parent) const;
    GameObject* NewObject(const std::string& name, Transform* parent, bool isTemplate);
    GameObject* CloneTree(const GameObject* src, Transform* parent,
                          std::unordered_map<const Object*, Object*>& map);

    TimeState time_;
    Rng rng_;
    Rng looksRng_{0x2545F4914F6CDD1Dull};
    Scheduler scheduler_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> lists_[3];  // update, late update, fixed update
    bool listDirty_[3] = {false, false, false};
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<GameObject>> destroyQueue_;
    uint64_t destroyedCount_ = 0;
    std::vector<Ref<Component>> destroyComponentQueue_;
    struct Delayed {
        Ref<GameObject> obj;
        double time;
    };
    std::vector<Delayed> delayedDestroy_;
    std::vector<SequenceSlot> sequences_;
    std::vector<uint32_t> freeSequences_;
    size_t sequenceCount_ = 0;
    int batchDepth_ = 0;
    uint64_t hierarchyVersion_ = 0;
    uint64_t watchedTreeVersion_ = 0;
    std::vector<Transform*> moved_;
    std::string activeScene_;
    std::vector<std::shared_ptr<AsyncOperation>> pendingLoads_;
    struct StagedLoad {
        std::shared_ptr<AsyncOperation> op;
        SceneSteps steps;
        size_t next = 0;
        Ref<GameObject> root;              // hidden holder of the new scene's roots
        std::vector<Ref<Component>> made;  // in the order they were attached
    };
    std::unique_ptr<StagedLoad> staged_;
    bool inStagedStep_ = false;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemIndex_;
    World* previousCurrent_ = nullptr;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (auto& o : objects_) {
        if (o->isTemplate() || o->isDestroyed()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
        if (o->isTemplate() || o->isDestroyed()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        o->GetComponents<T>(out);
    }
    return out;
}

// Static-style helpers on the current world.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr) {
    if (!component) return nullptr;
    const GameObject* src = component->gameObject();
    int index = 0;
    for (auto& c : src->components()) {
        if (c.get() == component) break;
        ++index;
    }
    GameObject* copy = Instantiate(src, parent);
    return copy ? dynamic_cast<T*>(copy->components()[index].get()) : nullptr;
}
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c);
void DontDestroyOnLoad(GameObject* obj);

}  // namespace qv

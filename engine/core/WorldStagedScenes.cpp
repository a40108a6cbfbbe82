// Scenes built over several frames (World::RegisterStagedScene).
#include <map>

#include "engine/core/World.h"

namespace qv {

namespace {
// The function-local static is built on first use, so scenes can be registered from other static
// initialisers, whatever order those run in.
std::map<std::string, SceneStepsMaker>& StagedSceneRegistry() {
    static std::map<std::string, SceneStepsMaker> r;
    return r;
}
}  // namespace

// The same maker goes into both registries, so the name also works with a plain load.
void World::RegisterStagedScene(const std::string& name, SceneStepsMaker makeSteps) {
    StagedSceneRegistry()[name] = makeSteps;
    RegisterScene(name, [makeSteps](World& w) {
        for (const SceneBuilder& step : makeSteps()) step(w);
    });
}

const std::vector<Ref<Component>>& World::stagedComponents() const {
    static const std::vector<Ref<Component>> none;
    return staged_ ? staged_->made : none;
}

bool World::IsStagedScene(const std::string& name) {
    return StagedSceneRegistry().count(name) > 0;
}

Transform* World::StagedParent(Transform* parent) const {
    // An explicit parent wins. Only parentless objects made during a staged step go under the
    // hidden root.
    if (parent || !inStagedStep_) return parent;
    GameObject* root = staged_->root;
    return root ? &root->transform() : nullptr;
}

bool World::AdvanceStagedLoad(const std::shared_ptr<AsyncOperation>& op) {
    // A different operation drops the half-built scene of the previous one and starts from step 0.
    if (!staged_ || staged_->op != op) {
        CancelStagedLoad();
        staged_ = std::make_unique<StagedLoad>();
        staged_->op = op;
        // The scene name must be registered as staged, since calling an empty maker would throw.
        staged_->steps = StagedSceneRegistry()[op->sceneName]();
        GameObject* root = NewObject("(staged " + op->sceneName + ")", nullptr, false);
        root->persistent_ = true;  // outlives the scene it replaces, until it is emptied
        root->SetActive(false);
        staged_->root = root;
    }
    StagedLoad& s = *staged_;
    if (s.next < s.steps.size()) {
        inStagedStep_ = true;
        BeginBatch();
        s.steps[s.next++](*this);
        EndBatch();
        inStagedStep_ = false;
        // With 3 steps the divisor is 4, so progress goes 0.225, 0.45, 0.675 and reaches 0.9 only
        // while activation is held back.
        op->progress = 0.9f * static_cast<float>(s.next) / static_cast<float>(s.steps.size() + 1);
        return false;
    }
    if (!op->allowSceneActivation) {
        op->progress = 0.9f;
        return false;
    }
    ActivateStagedScene();
    return true;
}

void World::ActivateStagedScene() {
    std::unique_ptr<StagedLoad> s = std::move(staged_);
    UnloadSceneObjects();
    activeScene_ = s->op->sceneName;
    GameObject* root = s->root;
    BeginBatch();
    if (root) {
        // A copy, because each SetParent takes a child out of the root's own list.
        std::vector<Transform*> kids = root->transform().children();
        for (Transform* child : kids) child->SetParent(nullptr, false);
    }
    // Woken in the order they were made, as a scene built in one go would be.
    std::vector<Ref<Component>> reparented = std::move(pendingAwake_);
    // A moved-from vector has unspecified contents, so it is emptied before the refill.
    pendingAwake_.clear();
    for (const Ref<Component>& c : s->made) pendingAwake_.push_back(c);
    for (const Ref<Component>& c : reparented) pendingAwake_.push_back(c);
    EndBatch();
    // By now the children have moved out, so only the holder goes.
    if (root) Destroy(root);
}

void World::CancelStagedLoad() {
    if (!staged_) return;
    if (GameObject* root = staged_->root) DestroyNow(root);
    staged_.reset();
}

}  // namespace qv

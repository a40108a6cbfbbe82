/*
 * Links scene components to the renderer. Mesh renderers add themselves to their world's
 * RenderSystem when enabled and leave when disabled; cameras and lights only report the change,
 * and the system looks them up again when next asked. Each Render call refills one reused frame
 * with the environment, cameras, draws and UI, then hands it to the Renderer. The lists hold raw
 * pointers, so a component must be out of them before it is destroyed.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <chrono>

#include "engine/core/World.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace qv {

// The first call replaces slot 0 with a copy, so edits through the pointer do not recolour other
// users of the shared material. Later calls return that same copy. It has its own sort key, so its
// draws no longer group with those of the original.
Material* MeshRenderer::material() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::make_shared<Material>());
    if (!ownsMaterial_) {
        sharedMaterials[0] = std::make_shared<Material>(*sharedMaterials[0]);
        ownsMaterial_ = true;
    }
    return sharedMaterials[0].get();
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds(transform().position(), {});
    const Bounds& b = mesh->bounds();
    Matrix4x4 m = transform().localToWorldMatrix();
    Bounds out(m.MultiplyPoint(b.center), {});
    Vector3 mn = b.min(), mx = b.max();
    // Bits 0, 1 and 2 of i choose max or min for x, y and z: i = 5 takes max x, min y, max z. All
    // eight corners are needed because a rotation can make any of them the outermost.
    for (int i = 0; i < 8; ++i)
        out.Encapsulate(
            m.MultiplyPoint({i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z}));
    return out;
}

// In a world without a RenderSystem the component still works but is never listed for drawing.
void MeshRenderer::OnEnable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->Add(this);
}

void MeshRenderer::OnDisable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->Remove(this);
}

void MeshRenderer::Submit(RenderFrame& frame) const {
    if (!mesh || sharedMaterials.empty()) return;
    Matrix4x4 m = transform().localToWorldMatrix();
    uint8_t layer = static_cast<uint8_t>(gameObject()->layer());
    int n = mesh->subMeshCount();
    for (int i = 0; i < n; ++i) {
        // Clamping the index repeats the last material: three sub-meshes with two materials use 0,
        // 1 and 1. A null entry skips only the sub-meshes that land on it.
        const auto& mat = sharedMaterials[std::min<size_t>(i, sharedMaterials.size() - 1)];
        if (mat) frame.Draw(*mesh, *mat, m, layer, tint, i);
    }
}

CameraView Camera::View() const {
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.fieldOfView = fieldOfView;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    v.clear = clearFlags;
    v.background = backgroundColor;
    v.target = targetTexture;
    v.viewport = rect;
    v.cullingMask = cullingMask;
    v.depth = depth;
    v.bend = bend;
    return v;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    RenderSystem* rs = RenderSystem::Current();
    // Without a current RenderSystem there is no screen size to ask for, so a 540 by 900 portrait
    // screen is assumed.
    float w = rs ? rs->width() : 540, h = rs ? rs->height() : 900;
    return View().WorldToScreenPoint(world, w, h);
}

void Camera::OnEnable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->ViewersChanged();
}

void Camera::OnDisable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->ViewersChanged();
}

void Light::OnEnable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->ViewersChanged();
}

void Light::OnDisable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->ViewersChanged();
}

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    Camera* first = nullptr;
    RenderSystem* rs = w->GetSystem<RenderSystem>();
    // The scan runs only when there is no system with a cached list. Being const, it has the same
    // type as the cache in the loop below, so the conditional there refers to either one without a
    // copy.
    const std::vector<Camera*> scanned =
        rs ? std::vector<Camera*>{} : w->FindObjectsOfType<Camera>();
    for (Camera* c : rs ? rs->cameras(*w) : scanned) {
        // Cameras drawing into a texture do not show the screen and are passed over. The first
        // tagged camera wins at once, even after untagged ones: from an untagged A and then a
        // tagged B, B is returned.
        if (!c->isActiveAndEnabled() || c->targetTexture) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

RenderEnvironment& RenderSettings::environment() {
    // Keeps callers working with no system present. Values written here are shared by all such
    // callers and are not carried into a system created later.
    static RenderEnvironment fallback;
    RenderSystem* rs = RenderSystem::Current();
    return rs ? rs->environment() : fallback;
}

void RenderSettings::SetSkybox(std::shared_ptr<Material> m) {
    if (RenderSystem* rs = RenderSystem::Current()) rs->skybox = std::move(m);
}

Material* RenderSettings::skybox() {
    RenderSystem* rs = RenderSystem::Current();
    return rs ? rs->skybox.get() : nullptr;
}

// ---------------------------------------------------------------- system

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {}

RenderSystem* RenderSystem::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::Add(MeshRenderer* r) {
    // Enabling twice must not list a renderer twice, or its mesh would be submitted twice a frame.
    if (std::find(renderers_.begin(), renderers_.end(), r) == renderers_.end())
        renderers_.push_back(r);
}

void RenderSystem::Remove(MeshRenderer* r) {
    auto it = std::find(renderers_.begin(), renderers_.end(), r);
    if (it == renderers_.end()) return;
    *it = renderers_.back();
    // The last entry has filled the gap, so removal shifts nothing but changes the order: A, B, C
    // without A becomes C, B.
    renderers_.pop_back();
}

void RenderSystem::Add(ParticleRenderer* r) {
    if (std::find(particleRenderers_.begin(), particleRenderers_.end(), r) ==
        particleRenderers_.end())
        particleRenderers_.push_back(r);
}

void RenderSystem::Remove(ParticleRenderer* r) {
    std::erase(particleRenderers_, r);
}

// The frame that wakes a staged scene would otherwise upload every picture and mesh it
// shows at once; send them up while the scene is still being built, a few a frame.
void RenderSystem::PrepareStaged(World& w) {
    const std::vector<Ref<Component>>& made = w.stagedComponents();
    if (made.size() < stagedPrepared_) stagedPrepared_ = 0;  // a new load, or none
    // stagedPrepared_ counts the components already handled and lasts between frames, so each call
    // resumes where the previous one stopped.
    if (stagedPrepared_ == made.size()) return;
    using Clock = std::chrono::steady_clock;
    // The clock is read before each component, not during one, so a single large upload can run
    // past the 6 ms. What is left waits for the next frame.
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(6);
    RenderDevice& device = renderer_->device();
    for (; stagedPrepared_ < made.size() && Clock::now() < until; ++stagedPrepared_) {
        Component* c = made[stagedPrepared_].get();
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            if (std::shared_ptr<Texture> t = g->mainTexture(); t && !t->isRenderTarget())
                device.Prepare(*t);
        } else if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
            if (r->mesh) device.Prepare(*r->mesh);
            for (const std::shared_ptr<Material>& m : r->sharedMaterials)
                if (m && m->texture && !m->texture->isRenderTarget()) device.Prepare(*m->texture);
        }
    }
}

void RenderSystem::Render(World& w) {
    if (renderer_->headless() || !drawing) return;  // nothing to draw: skip the work
    PrepareStaged(w);
    frame_.Clear();
    frame_.environment = environment_;
    // The frame gets a bare pointer; the skybox member keeps the material alive while the frame is
    // drawn.
    frame_.environment.skybox = skybox.get();
    // The light follows the first active Light component.
    for (Light* l : lights(w)) {
        // This writes to the frame's copy, so the light set in environment_ is untouched and
        // applies again once no Light is found.
        frame_.environment.light.direction = l->transform().forward();
        frame_.environment.light.color = l->color;
        frame_.environment.light.intensity = l->intensity;
        break;
    }
    for (Camera* c : cameras(w))
        if (c->isActiveAndEnabled()) frame_.AddCamera(c->View());
    for (MeshRenderer* r : renderers_) r->Submit(frame_);
    for (ParticleRenderer* r : particleRenderers_) r->Submit(frame_);
    for (auto& s : submitters) s(frame_);
    if (UISystem* ui = w.GetSystem<UISystem>()) frame_.ui = ui->batch();
    renderer_->Render(frame_, width_, height_);
}

void RenderSystem::FindViewers(World& w) {
    // One flag covers both lists, so a change to either a camera or a light rebuilds both, and
    // frames without changes cost no scan.
    if (!viewersDirty_) return;
    cameras_ = w.FindObjectsOfType<Camera>();
    std::erase_if(cameras_, [](const Camera* c) { return !c->enabled(); });
    lights_ = w.FindObjectsOfType<Light>();
    std::erase_if(lights_, [](const Light* l) { return !l->enabled(); });
    viewersDirty_ = false;
}

// Returns the cache itself. A rebuild replaces its contents, so code looping over it must not
// enable or disable cameras or lights and then ask for either list again.
const std::vector<Camera*>& RenderSystem::cameras(World& w) {
    FindViewers(w);
    return cameras_;
}

const std::vector<Light*>& RenderSystem::lights(World& w) {
    FindViewers(w);
    return lights_;
}

}  // namespace qv

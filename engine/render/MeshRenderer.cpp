#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"

namespace qv {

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
    for (int i = 0; i < 8; ++i)
        out.Encapsulate(
            m.MultiplyPoint({i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z}));
    return out;
}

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
    float w = rs ? rs->width() : 540, h = rs ? rs->height() : 900;
    return View().WorldToScreenPoint(world, w, h);
}

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : w->FindObjectsOfType<Camera>()) {
        if (!c->enabled() || c->targetTexture) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

RenderEnvironment& RenderSettings::environment() {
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
    if (std::find(renderers_.begin(), renderers_.end(), r) == renderers_.end())
        renderers_.push_back(r);
}

void RenderSystem::Remove(MeshRenderer* r) {
    auto it = std::find(renderers_.begin(), renderers_.end(), r);
    if (it == renderers_.end()) return;
    *it = renderers_.back();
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

void RenderSystem::Render(World& w) {
    if (renderer_->headless()) return;  // nothing to draw: skip the work
    frame_.Clear();
    frame_.environment = environment_;
    frame_.environment.skybox = skybox.get();
    // The light follows the first active Light component.
    if (Light* l = w.FindObjectOfType<Light>()) {
        frame_.environment.light.direction = l->transform().forward();
        frame_.environment.light.color = l->color;
        frame_.environment.light.intensity = l->intensity;
    }
    for (Camera* c : w.FindObjectsOfType<Camera>())
        if (c->enabled()) frame_.AddCamera(c->View());
    for (MeshRenderer* r : renderers_) r->Submit(frame_);
    for (ParticleRenderer* r : particleRenderers_) r->Submit(frame_);
    for (auto& s : submitters) s(frame_);
    if (UISystem* ui = w.GetSystem<UISystem>()) frame_.ui = ui->batch();
    renderer_->Render(frame_, width_, height_);
}

}  // namespace qv

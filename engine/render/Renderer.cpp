/*
 * Draws one RenderFrame through the RenderDevice, camera by camera. Render opens the frame, orders
 * the cameras, runs RenderCamera for the usable ones, then draws the UI and takes a requested
 * screenshot before it ends the frame. RenderCamera culls draws into Items, sorts them and folds
 * equal neighbours into Groups, whose ranges index one instance array uploaded ahead of the draw
 * calls. The scratch vectors are shared members that are cleared before each refill, so their
 * contents mean nothing once the next pass starts.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {
// The length of a basis column is the scale the matrix gives that local axis: a matrix scaling x
// by 2 has a column 0 of length 2, however it is rotated.
float ColumnLength(const Matrix4x4& m, int c) {
    return std::sqrt(m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c));
}

// The determinant of the 3x3 part is negative when an odd number of axes is flipped. Scale (-1, 1,
// 1) gives -1 and counts as mirrored; (-1, -1, 1) gives +1, which is only a half turn.
bool Mirrored(const Matrix4x4& m) {
    float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
    return det < 0;
}

struct Frustum {
    float nearClip, farClip;
    // Side planes through the eye: normals (+-1, 0, -tx) and (0, +-1, -ty), normalised.
    float nx, nzx, ny, nzy;

    // tx and ty are the tangents of the half angles. With tx = 1 the side normal is (0.707, 0,
    // -0.707), so a point at x = 2, z = 1 lies 0.707 outside that plane.
    Frustum(float n, float f, float tx, float ty) : nearClip(n), farClip(f) {
        float lx = std::sqrt(1 + tx * tx), ly = std::sqrt(1 + ty * ty);
        nx = 1 / lx;
        nzx = -tx / lx;
        ny = 1 / ly;
        nzy = -ty / ly;
    }
    // Expects p in camera space with z as depth. The absolute value lets one plane stand for both
    // the left and right sides, and likewise for top and bottom. A sphere is rejected when it lies
    // wholly beyond one plane, so one near a corner may be kept though unseen, which costs a draw
    // but loses no picture.
    bool Outside(const Vector3& p, float r) const {
        if (p.z + r < nearClip || p.z - r > farClip) return true;
        if (std::fabs(p.x) * nx + p.z * nzx > r) return true;
        if (std::fabs(p.y) * ny + p.z * nzy > r) return true;
        return false;
    }
};

// Packs the grouping order from the top bit down: queue from bit 50, material from 27, mesh from
// 7, submesh from 1, mirroring in bit 0. Ids wider than their field are cut, so different meshes
// can share a key; build compares the real pointers, so a clash can split a group but not merge
// the wrong draws.
uint64_t OpaqueKey(const MeshDraw& d, bool mirrored) {
    // The queue has 13 bits, hence 8191. Without the clamp a negative queue would turn into a huge
    // unsigned number and sort last.
    auto queue = static_cast<uint64_t>(std::clamp(d.material->queue(), 0, 8191));
    return queue << 50 | (static_cast<uint64_t>(d.material->sortKey()) & 0x7FFFFF) << 27 |
           (d.mesh->resourceId() & 0xFFFFF) << 7 | (static_cast<uint64_t>(d.subMesh) & 0x3F) << 1 |
           (mirrored ? 1u : 0u);
}

void ToInstance(const MeshDraw& d, InstanceData& out) {
    std::memcpy(out.model, d.localToWorld.m, sizeof(out.model));
    out.color[0] = d.tint.r;
    out.color[1] = d.tint.g;
    out.color[2] = d.tint.b;
    out.color[3] = d.tint.a;
}
}  // namespace

Renderer::Renderer(std::unique_ptr<RenderDevice> device) : device_(std::move(device)) {}

void Renderer::Render(const RenderFrame& frame, int screenWidth, int screenHeight) {
    // At least one pixel each way, so a window of size zero still gives usable viewports and
    // aspect ratios.
    screenWidth_ = std::max(1, screenWidth);
    screenHeight_ = std::max(1, screenHeight);
    device_->BeginFrame(screenWidth_, screenHeight_);

    // Render-target cameras first so the screen can show what they drew this frame.
    order_.clear();
    // The pointers refer to the caller's frame, so order_ must not be read after this call; the
    // next one clears it first.
    for (const CameraView& c : frame.cameras) order_.push_back(&c);
    std::stable_sort(order_.begin(), order_.end(), [](const CameraView* a, const CameraView* b) {
        // A target camera of depth 5 still runs before a screen camera of depth -1. Within each
        // kind lower depth goes first, and the stable sort keeps frame order for equal depths.
        bool ta = a->target != nullptr, tb = b->target != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    bool screenDrawn = false;
    for (const CameraView* c : order_) {
        // A texture that is not a render target cannot be drawn into, so its camera is skipped and
        // does not count as drawing the screen.
        if (c->target && !c->target->isRenderTarget()) continue;
        RenderCamera(frame, *c);
        screenDrawn |= !c->target;
    }
    if (!screenDrawn) {
        // No camera on the screen: show black rather than last frame's leftovers.
        PassSetup blank;
        blank.viewport = {0, 0, screenWidth_, screenHeight_};
        blank.clear = CameraClear::SolidColor;
        blank.clearColor = Color::black();
        blank.environment = &frame.environment;
        device_->BeginPass(blank);
        device_->EndPass();
    }
    if (!frame.ui.empty()) device_->DrawUI(frame.ui, screenWidth_, screenHeight_);
    // Read after the UI so that it is in the picture, and before EndFrame. Clearing the path makes
    // a request good for one frame, while the saved flag stays until the next request.
    if (!screenshotPath_.empty()) {
        screenshotSaved_ = SaveScreenshot(screenshotPath_);
        screenshotPath_.clear();
    }
    device_->EndFrame();
}

void Renderer::RenderCamera(const RenderFrame& frame, const CameraView& cam) {
    const RenderEnvironment& env = frame.environment;
    const float tw =
        cam.target ? static_cast<float>(cam.target->width()) : static_cast<float>(screenWidth_);
    const float th =
        cam.target ? static_cast<float>(cam.target->height()) : static_cast<float>(screenHeight_);

    PassSetup pass;
    pass.target = cam.target.get();
    // The camera's viewport is in fractions of the target: width 0.5 of 1080 pixels becomes 540.
    // The minimum of 1 keeps the aspect division below from dividing by zero.
    pass.viewport = {static_cast<int>(std::lround(cam.viewport.x * tw)),
                     static_cast<int>(std::lround(cam.viewport.y * th)),
                     std::max(1, static_cast<int>(std::lround(cam.viewport.width * tw))),
                     std::max(1, static_cast<int>(std::lround(cam.viewport.height * th)))};
    pass.aspect =
        static_cast<float>(pass.viewport.width) / static_cast<float>(pass.viewport.height);
    pass.clear = cam.clear;
    pass.clearColor = cam.background;
    const Matrix4x4 w2c = cam.WorldToCamera();
    const Matrix4x4 c2w = w2c.Inverse();
    pass.view = cam.ViewMatrix();
    pass.projection = cam.ProjectionMatrix(pass.aspect);
    // The inverse view takes the origin to the eye's world position and the unit axes to the
    // camera's directions. Normalising drops any scale the matrix carries.
    pass.position = c2w.MultiplyPoint(Vector3());
    pass.right = c2w.MultiplyVector(Vector3::right()).Normalized();
    pass.up = c2w.MultiplyVector(Vector3::up()).Normalized();
    pass.forward = c2w.MultiplyVector(Vector3::forward()).Normalized();
    pass.tanHalfFov = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f);
    pass.environment = &env;
    pass.bend = cam.bend && env.curve.active();
    device_->BeginPass(pass);

    const Frustum frustum(cam.nearClip, cam.farClip, pass.tanHalfFov * pass.aspect,
                          pass.tanHalfFov);
    const auto& draws = frame.meshDraws();
    opaque_.clear();
    transparent_.clear();
    int culled = 0;
    for (uint32_t i = 0; i < draws.size(); ++i) {
        const MeshDraw& d = draws[i];
        // Masking the layer keeps the shift below 32, so layer 33 is tested against bit 1.
        if (!d.mesh || !d.material || !((cam.cullingMask >> (d.layer & 31)) & 1u)) continue;
        if (d.mesh->subMesh(d.subMesh).indexCount == 0) continue;
        const Matrix4x4& m = d.localToWorld;
        const Bounds& b = d.mesh->bounds();
        // The largest axis scale keeps the sphere big enough under uneven scaling: extents of
        // length 2 scaled by (1, 3, 1) get radius 6.
        float scale = std::max({ColumnLength(m, 0), ColumnLength(m, 1), ColumnLength(m, 2)});
        float r = b.extents.Magnitude() * scale;
        Vector3 p = w2c.MultiplyPoint(m.MultiplyPoint(b.center));
        if (pass.bend) {
            // The bend grows with depth, so the far side of the sphere moves most.
            Vector2 o = env.curve.Offset(p.z), o2 = env.curve.Offset(p.z + r);
            p.x += o.x;
            p.y += o.y;
            // If the offset is 1 at the centre's depth and 1.5 at the far side, the radius grows
            // by 0.5 to cover the stretch.
            r += std::max(std::fabs(o2.x - o.x), std::fabs(o2.y - o.y));
        }
        if (frustum.Outside(p, r)) {
            ++culled;
            continue;
        }
        bool mirrored = Mirrored(m);
        if (d.material->isTransparent()) {
            // The key is the queue alone, so depth decides the order within a queue. Grouping by
            // mesh here would break the back to front order.
            transparent_.push_back(
                {static_cast<uint64_t>(d.material->queue()), p.z, i, false, mirrored});
        } else {
            opaque_.push_back({OpaqueKey(d, mirrored), p.z, i, false, mirrored});
        }
    }
    device_->AddCulled(culled);
    const auto& systems = frame.particleDraws();
    for (uint32_t i = 0; i < systems.size(); ++i) {
        const ParticleDraw& s = systems[i];
        if (!s.material || s.particles.empty() || !((cam.cullingMask >> (s.layer & 31)) & 1u))
            continue;
        // A whole system sorts by the mean of its particle positions, one depth for all. Empty
        // systems were skipped above, so the division has a nonzero count.
        Vector3 centre;
        for (const Particle& p : s.particles) centre += p.position;
        centre = w2c.MultiplyPoint(centre / static_cast<float>(s.particles.size()));
        transparent_.push_back(
            {static_cast<uint64_t>(s.material->queue()), centre.z, i, true, false});
    }

    std::sort(opaque_.begin(), opaque_.end(),
              [](const Item& a, const Item& b) { return a.key < b.key; });
    // Stable, so surfaces at equal depth keep the order they were added in and do not swap from
    // frame to frame.
    std::stable_sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.depth > b.depth;  // far first
    });

    // Instance data for the whole pass in draw order, then the draws.
    instances_.clear();
    groups_.clear();
    // Joins only neighbours, so the sorted order survives. Items A A B A give groups (first 0,
    // count 2), (2, 1) and (3, 1). Because each instance is appended as its item is visited, a
    // group's instances are contiguous.
    auto build = [&](const std::vector<Item>& items) {
        // Starts closed on each call, so the first transparent item cannot join the last opaque
        // group and cross the opaqueGroups boundary.
        bool open = false;
        for (const Item& it : items) {
            if (it.particle) {
                // For particles the null draw is the marker and first holds the index into the
                // particle draws, not an instance offset.
                groups_.push_back({nullptr, it.index, 0, false});
                open = false;
                continue;
            }
            const MeshDraw& d = draws[it.index];
            if (open) {
                Group& g = groups_.back();
                if (g.draw->mesh == d.mesh && g.draw->material == d.material &&
                    g.draw->subMesh == d.subMesh && g.mirrored == it.mirrored) {
                    ++g.count;
                    ToInstance(d, instances_.emplace_back());
                    continue;
                }
            }
            groups_.push_back({&d, static_cast<uint32_t>(instances_.size()), 1, it.mirrored});
            ToInstance(d, instances_.emplace_back());
            open = true;
        }
    };
    build(opaque_);
    const size_t opaqueGroups = groups_.size();
    build(transparent_);
    if (!instances_.empty()) device_->SetInstances(instances_);

    for (size_t g = 0; g < opaqueGroups; ++g) {
        const Group& gr = groups_[g];
        device_->DrawMesh(*gr.draw->mesh, gr.draw->subMesh, *gr.draw->material, gr.first, gr.count,
                          gr.mirrored);
    }
    // Drawn between the two halves so that transparent surfaces blend over the sky.
    if (cam.clear == CameraClear::Skybox && env.skybox) device_->DrawSkybox(*env.skybox);
    for (size_t g = opaqueGroups; g < groups_.size(); ++g) {
        const Group& gr = groups_[g];
        if (gr.draw) {
            device_->DrawMesh(*gr.draw->mesh, gr.draw->subMesh, *gr.draw->material, gr.first,
                              gr.count, gr.mirrored);
            continue;
        }
        const ParticleDraw& s = systems[gr.first];
        // Sorting works on this copy because the frame is const. Rotation changes from degrees to
        // radians on the way.
        particles_.clear();
        for (const Particle& p : s.particles)
            particles_.push_back({{p.position.x, p.position.y, p.position.z},
                                  p.size,
                                  p.color,
                                  p.rotation * Mathf::Deg2Rad});
        if (s.material->blend == BlendMode::Alpha) {
            // Alpha-blended sparks must go far to near.
            auto depthOf = [&](const ParticleInstance& q) {
                return Vector3::Dot(
                    Vector3(q.position[0], q.position[1], q.position[2]) - pass.position,
                    pass.forward);
            };
            std::sort(particles_.begin(), particles_.end(),
                      [&](const ParticleInstance& a, const ParticleInstance& b) {
                          return depthOf(a) > depthOf(b);
                      });
        }
        device_->DrawParticles(*s.material, particles_);
    }
    device_->EndPass();
}

Image Renderer::ReadScreen() const {
    // Uses the size given to the last Render, so it is an empty area before the first one.
    return ReadScreen({0, 0, screenWidth_, screenHeight_});
}

Image Renderer::ReadScreen(RectInt area) const {
    return device_->ReadPixels(nullptr, area);
}

Image Renderer::ReadTexture(const Texture& target, RectInt area) const {
    // An ordinary texture answers from its own pixels; a render target is read back through the
    // device.
    if (!target.isRenderTarget()) return target.GetPixels().Crop(area);
    return device_->ReadPixels(&target, area);
}

bool Renderer::SaveScreenshot(const std::string& path) const {
    return ReadScreen().SavePNG(path);
}

}  // namespace qv

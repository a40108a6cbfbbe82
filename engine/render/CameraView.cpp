/*
 * Converts between world, camera, GL eye and screen space for one camera. The other methods build
 * on WorldToCamera, which uses either the given matrix or the inverse of position and rotation.
 * WorldToScreenPoint and ScreenPointToRay are inverses of each other and share the same field of
 * view and viewport arithmetic.
 */
#include "engine/render/CameraView.h"

namespace qv {

float PixelAspect(const Rect& viewport, float w, float h) {
    float pw = w * viewport.width, ph = h * viewport.height;
    return ph > 0 && pw > 0 ? pw / ph : 1.0f;
}

Matrix4x4 CameraView::WorldToCamera() const {
    if (useWorldToCamera) return worldToCamera;
    return Matrix4x4::TRS(position, rotation, Vector3::one()).Inverse();
}

Matrix4x4 CameraView::ViewMatrix() const {
    // GL looks down -Z; flipping Z also swaps handedness.
    Matrix4x4 v = WorldToCamera();
    // Negates the whole row, translation included, so a point 5 ahead lands at z = -5.
    for (int c = 0; c < 4; ++c) v.at(2, c) = -v.at(2, c);
    return v;
}

Matrix4x4 CameraView::ProjectionMatrix(float aspect) const {
    return Matrix4x4::Perspective(fieldOfView, aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

Vector3 CameraView::Forward() const {
    if (!useWorldToCamera) return rotation * Vector3::forward();
    Matrix4x4 inv = worldToCamera.Inverse();
    return inv.MultiplyVector(Vector3::forward()).Normalized();
}

Vector3 CameraView::WorldToScreenPoint(const Vector3& world, float w, float h) const {
    Vector3 c = WorldToCamera().MultiplyPoint(world);
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    float aspect = PixelAspect(viewport, w, h);
    // Avoids dividing by zero in the camera's plane; the returned z stays unclamped.
    float z = std::fabs(c.z) > 1e-6f ? c.z : 1e-6f;
    // With a 90 degree view and aspect 1, camera point (2, 0, 4) gives nx = 0.5, three quarters
    // across the viewport.
    float nx = c.x / (z * t * aspect), ny = c.y / (z * t);
    return {(viewport.x + (nx * 0.5f + 0.5f) * viewport.width) * w,
            (viewport.y + (ny * 0.5f + 0.5f) * viewport.height) * h, c.z};
}

ViewRay CameraView::ScreenPointToRay(Vector2 screen, float w, float h) const {
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    float aspect = PixelAspect(viewport, w, h);
    float vw = viewport.width > 0 ? viewport.width : 1.0f;
    float vh = viewport.height > 0 ? viewport.height : 1.0f;
    float nx = ((screen.x / w - viewport.x) / vw) * 2.0f - 1.0f;
    float ny = ((screen.y / h - viewport.y) / vh) * 2.0f - 1.0f;
    Vector3 dirCam{nx * t * aspect, ny * t, 1.0f};
    Matrix4x4 toWorld = WorldToCamera().Inverse();
    return {toWorld.MultiplyPoint(Vector3()), toWorld.MultiplyVector(dirCam).Normalized()};
}

}  // namespace qv

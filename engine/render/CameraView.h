#pragma once
// What one camera sees and where it draws. Camera space is left-handed like the
// world (+X right, +Y up, +Z ahead); ViewMatrix() turns it into GL's eye space.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace qv {

enum class CameraClear : uint8_t { Skybox, SolidColor, DepthOnly, Nothing };

struct ViewRay {
    Vector3 origin;
    Vector3 direction;  // unit length
};

struct CameraView {
    Vector3 position;
    Quaternion rotation;
    // When set, worldToCamera replaces position/rotation (left-handed camera space).
    bool useWorldToCamera = false;
    Matrix4x4 worldToCamera;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    CameraClear clear = CameraClear::Skybox;
    Color background{0.19f, 0.30f, 0.47f, 1.0f};
    std::shared_ptr<Texture> target;  // a render target, or null for the screen
    Rect viewport{0, 0, 1, 1};        // normalised part of the target
    uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0;   // lower draws first
    bool bend = true;  // apply the curved world

    Matrix4x4 WorldToCamera() const;
    Matrix4x4 ViewMatrix() const;  // world -> GL eye space
    Matrix4x4 ProjectionMatrix(float aspect) const;
    Vector3 Forward() const;

    // Pixels with the origin at the lower-left of a pixelWidth x pixelHeight target;
    // z is the distance ahead of the camera. The curved-world bend is not applied.
    Vector3 WorldToScreenPoint(const Vector3& world, float pixelWidth, float pixelHeight) const;
    ViewRay ScreenPointToRay(Vector2 screen, float pixelWidth, float pixelHeight) const;
};

// Width over height of the viewport's part of a w x h target.
float PixelAspect(const Rect& viewport, float w, float h);

}  // namespace qv

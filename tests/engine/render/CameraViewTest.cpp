/*
 * Checks the camera's own projection arithmetic against the GL matrices it supplies, then its
 * picking rays and its explicit view matrix, and finally the bend that CurvedWorld applies with
 * depth. Expected positions come from a second route through the same camera or from values worked
 * out by hand, compared within small tolerances.
 */
#include <gtest/gtest.h>

#include "engine/render/CameraView.h"
#include "engine/render/CurvedWorld.h"

namespace qv {
namespace {

// Where the GL matrices put a world point, in pixels with the origin lower-left.
Vector3 ThroughGL(const CameraView& cam, const Vector3& p, float w, float h) {
    // Multiplies out the x, y and w rows only. The result carries clip w in place of a depth,
    // which is positive for points in front of the camera.
    Matrix4x4 clip = cam.ProjectionMatrix(w / h) * cam.ViewMatrix();
    float x = clip.at(0, 0) * p.x + clip.at(0, 1) * p.y + clip.at(0, 2) * p.z + clip.at(0, 3);
    float y = clip.at(1, 0) * p.x + clip.at(1, 1) * p.y + clip.at(1, 2) * p.z + clip.at(1, 3);
    float cw = clip.at(3, 0) * p.x + clip.at(3, 1) * p.y + clip.at(3, 2) * p.z + clip.at(3, 3);
    // Dividing by w gives -1 to 1, which is mapped to 0 to 1 and then to pixels.
    return {(x / cw * 0.5f + 0.5f) * w, (y / cw * 0.5f + 0.5f) * h, cw};
}

TEST(CameraView, LeftHandedWorldMapsOntoTheScreenTheWayGLDrawsIt) {
    CameraView cam;
    cam.position = {1, 5, -10};
    cam.rotation = Quaternion::Euler(15, 20, 0);
    const float w = 540, h = 900;
    // A point 30 units straight ahead must land in the middle of the screen with depth 30, as
    // checked below.
    const Vector3 ahead = cam.position + cam.Forward() * 30.0f;
    // The offsets are rotated with the camera, so they are in its own axes: the four points lie at
    // depths 30, 30, 38 and 25.
    for (Vector3 p :
         {ahead, ahead + cam.rotation * Vector3(4, 0, 0), ahead + cam.rotation * Vector3(0, 3, 8),
          ahead + cam.rotation * Vector3(-6, -2, -5)}) {
        Vector3 s = cam.WorldToScreenPoint(p, w, h);
        Vector3 g = ThroughGL(cam, p, w, h);
        EXPECT_NEAR(s.x, g.x, 0.05f);
        EXPECT_NEAR(s.y, g.y, 0.05f);
        EXPECT_GT(g.z, 0) << "in front of the camera for GL";
    }
    Vector3 centre = cam.WorldToScreenPoint(ahead, w, h);
    EXPECT_NEAR(centre.x, w / 2, 0.05f);
    EXPECT_NEAR(centre.y, h / 2, 0.05f);
    EXPECT_NEAR(centre.z, 30.0f, 1e-3f);
    EXPECT_GT(cam.WorldToScreenPoint(ahead + cam.rotation * Vector3::right(), w, h).x, w / 2);
    EXPECT_GT(cam.WorldToScreenPoint(ahead + cam.rotation * Vector3::up(), w, h).y, h / 2);
}

TEST(CameraView, ScreenPointRayPassesThroughTheProjectedPoint) {
    CameraView cam;
    cam.position = {0, 3, -8};
    cam.rotation = Quaternion::Euler(10, -30, 0);
    // On a screen 800 wide this viewport starts at x = 400, hence the lower bound on s.x at the
    // end.
    cam.viewport = {0.5f, 0, 0.5f, 1};  // right half of the screen
    const Vector3 p{-3, 1, 12};
    Vector3 s = cam.WorldToScreenPoint(p, 800, 600);
    ViewRay ray = cam.ScreenPointToRay({s.x, s.y}, 800, 600);
    Vector3 toP = (p - ray.origin).Normalized();
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(Vector3::Dot(toP, ray.direction), 1.0f, 1e-5f);
    EXPECT_GE(s.x, 400.0f);
}

TEST(CameraView, ExplicitViewMatrixReplacesThePose) {
    CameraView posed;
    posed.position = {2, 4, -6};
    posed.rotation = Quaternion::Euler(5, 10, 0);
    // Its position and rotation keep their defaults, so agreement with the posed camera shows that
    // the matrix is what counts.
    CameraView matrix;
    matrix.useWorldToCamera = true;
    matrix.worldToCamera = posed.WorldToCamera();
    Vector3 a = posed.WorldToScreenPoint({1, 1, 20}, 100, 100);
    Vector3 b = matrix.WorldToScreenPoint({1, 1, 20}, 100, 100);
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(posed.Forward(), matrix.Forward()), 1.0f, 1e-5f);
}

TEST(CurvedWorld, BendGrowsWithTheSquareOfDepthPastTheBias) {
    CurvedWorld curve;
    curve.bendX = 2;
    curve.bendY = -1;
    curve.biasX = 10;
    curve.biasY = 20;
    struct Case {
        float depth;
        Vector2 offset;
    };
    // The offset is bend * (depth - bias)^2 / 1000, and zero up to the bias. At depth 110, x is 2
    // * 100^2 / 1000 = 20 and y is -1 * 90^2 / 1000 = -8.1.
    const Case cases[] = {{0, {0, 0}}, {10, {0, 0}}, {20, {0.2f, 0}}, {110, {20, -8.1f}}};
    for (const Case& c : cases) {
        Vector2 o = curve.Offset(c.depth);
        EXPECT_NEAR(o.x, c.offset.x, 1e-4f) << c.depth;
        EXPECT_NEAR(o.y, c.offset.y, 1e-4f) << c.depth;
    }
    // Adds the offset for depth 110 to the point: 1 + 20 = 21 and 2 - 8.1 = -6.1, with z
    // unchanged.
    Vector3 bent = curve.Bend({1, 2, 110});
    EXPECT_NEAR(bent.x, 21, 1e-4f);
    EXPECT_NEAR(bent.y, -6.1f, 1e-4f);
    EXPECT_EQ(bent.z, 110);
    // Switched off, the curve gives no offset even though its bends are still set.
    curve.enabled = false;
    EXPECT_FALSE(curve.active());
    EXPECT_EQ(curve.Offset(110), Vector2());
}

}  // namespace
}  // namespace qv

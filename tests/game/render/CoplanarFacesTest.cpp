// Two faces of different colours in one plane, facing the same way, flicker
// against each other in the depth buffer; the built models must have none.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/guard/Guard.h"
#include "content/ui/MysteryBoxModels.h"
#include "content/ui/ShopCatalogue.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/Modules.h"

namespace qv {
namespace {

// One triangle whose normal lies along an axis, flattened to two dimensions. A triangle at z = 0
// facing +z has axis 2, side 1, plane 0 and its corners as (x, y).
struct Face {
    int axis = 0;                                   // the normal is +-axis
    float side = 0;                                 // its sign
    float plane = 0;                                // the coordinate along the axis
    std::array<std::array<float, 2>, 3> corners{};  // in the other two coordinates
    Color32 color;
};

float Along(const Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Collects the triangles that lie square to an axis and drops slanted ones, so two slanted faces
// sharing a plane are outside this check.
std::vector<Face> AxisFaces(const Mesh& mesh) {
    std::vector<Face> out;
    // Adding to t instead of subtracting from size() keeps the unsigned arithmetic from wrapping
    // on an empty mesh, and skips an incomplete last triple.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vector3& a = mesh.vertices[mesh.indices[t]];
        const Vector3& b = mesh.vertices[mesh.indices[t + 1]];
        const Vector3& c = mesh.vertices[mesh.indices[t + 2]];
        const Vector3 n = Vector3::Cross(b - a, c - a);
        const float len = n.Magnitude();
        // The length is twice the triangle's area. A triangle with next to no area covers nothing
        // and would make the division below meaningless.
        if (len < 1e-9f) continue;
        for (int axis = 0; axis < 3; ++axis) {
            // k is the cosine between normal and axis, so 0.9999 allows a tilt of about 0.8
            // degrees. Its sign, which follows from the winding order, becomes the side.
            const float k = Along(n, axis) / len;
            if (std::abs(k) < 0.9999f) continue;
            Face f;
            f.axis = axis;
            f.side = k > 0 ? 1.0f : -1.0f;
            f.plane = Along(a, axis);
            // The same order for every face of one axis, so their corners can be compared
            // directly; for axis 1 it is (z, x).
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const Vector3* p[3] = {&a, &b, &c};
            for (int i = 0; i < 3; ++i) f.corners[i] = {Along(*p[i], u), Along(*p[i], v)};
            // The first corner's colour stands for the whole triangle. A mesh without colours is
            // white throughout and so cannot conflict with itself.
            f.color = mesh.colors.empty() ? Color32(255, 255, 255) : mesh.colors[mesh.indices[t]];
            out.push_back(f);
        }
    }
    return out;
}

// Separating axes of two triangles: they share an area only if no edge normal parts them.
bool ShareArea(const Face& f, const Face& g) {
    constexpr float kSlack = 1e-4f;
    for (const Face* tri : {&f, &g})
        for (int i = 0; i < 3; ++i) {
            const auto& p = tri->corners[i];
            const auto& q = tri->corners[(i + 1) % 3];
            // The edge turned by 90 degrees, left unnormalised. Both triangles are projected onto
            // it, giving one interval each in lo and hi.
            const float nx = q[1] - p[1], ny = p[0] - q[0];
            float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
            int k = 0;
            for (const Face* each : {&f, &g}) {
                for (const auto& c : each->corners) {
                    const float d = c[0] * nx + c[1] * ny;
                    lo[k] = std::min(lo[k], d);
                    hi[k] = std::max(hi[k], d);
                }
                ++k;
            }
            // The projections are stretched by the edge's length, so the slack is stretched too
            // and stays a distance in model units. Quads over x 0 to 1 and 1 to 2 overlap by 0 on
            // the x direction, which is within the slack, so they only touch.
            const float scale = std::hypot(nx, ny);
            if (std::min(hi[0], hi[1]) - std::max(lo[0], lo[1]) <= kSlack * scale) return false;
        }
    return true;
}

// Compares every pair of axis faces and describes the first conflict; an empty string means there
// is none.
std::string Fighting(const Mesh& mesh) {
    const std::vector<Face> faces = AxisFaces(mesh);
    for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = i + 1; j < faces.size(); ++j) {
            const Face &f = faces[i], &g = faces[j];
            // Faces on opposite sides are skipped because they look away from each other, and
            // equal colours because a flicker between them would not show. Alpha is not compared.
            if (f.axis != g.axis || f.side != g.side || std::abs(f.plane - g.plane) > 1e-4f ||
                (f.color.r == g.color.r && f.color.g == g.color.g && f.color.b == g.color.b))
                continue;
            if (ShareArea(f, g))
                return "axis " + std::to_string(f.axis) + " plane " + std::to_string(f.plane);
        }
    return "";
}

// Each mesh is checked by itself, so faces of two different renderers are not compared. The check
// for an empty list matters because the loop would otherwise pass without looking at anything.
void ExpectNoFighting(GameObject* model) {
    std::vector<MeshRenderer*> renderers;
    model->GetComponentsInChildren(renderers, true);
    ASSERT_FALSE(renderers.empty()) << model->name();
    for (MeshRenderer* r : renderers)
        if (r->mesh)
            EXPECT_EQ(Fighting(*r->mesh), "") << model->name() << " / " << r->gameObject()->name();
}

TEST(CoplanarFacesTest, DetectorFindsTwoColoursInOnePlaneAndPassesTouchingOnes) {
    // A quad in the plane z = 0, one unit high, wound so that both triangles face +z.
    auto quad = [](float x0, float x1, Color32 color) {
        Mesh m;
        m.vertices = {{x0, 0, 0}, {x1, 0, 0}, {x1, 1, 0}, {x0, 1, 0}};
        m.colors.assign(4, color);
        m.indices = {0, 1, 2, 0, 2, 3};
        return m;
    };
    const Color32 red(255, 0, 0), blue(0, 0, 255);
    Mesh overlapping = quad(0, 1, red), touching = quad(0, 1, red), sameColour = quad(0, 1, red);
    // Red covers x 0 to 1 and blue 0.5 to 2, so they share the strip from 0.5 to 1.
    overlapping.Append(quad(0.5f, 2, blue), Matrix4x4::Identity());
    touching.Append(quad(1, 2, blue), Matrix4x4::Identity());
    sameColour.Append(quad(0.5f, 2, red), Matrix4x4::Identity());
    EXPECT_NE(Fighting(overlapping), "");
    EXPECT_EQ(Fighting(touching), "");
    EXPECT_EQ(Fighting(sameColour), "");
}

TEST(CoplanarFacesTest, PoliceCarAndMysteryBoxRewardsHaveNone) {
    Modules::InitDefaults();
    World world;
    ExpectNoFighting(BuildPoliceCar(world));
    ExpectNoFighting(boxmodels::BuildChest(world));
    for (GameObject* reward : boxmodels::BuildRewardDisplays(world, ShopCatalogue{}))
        ExpectNoFighting(reward);
}

}  // namespace
}  // namespace qv

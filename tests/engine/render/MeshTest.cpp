/*
 * Checks the built-in mesh shapes and mesh merging by their geometry rather than against stored
 * vertex lists. ExpectClosedAndOutward is the shared check for solids: it tests triangles against
 * a point known to lie inside, and the merge tests reuse it after parts have been moved, stretched
 * or mirrored. The last test covers a mesh's version, which changes on edit, and its resource id,
 * which changes on copy but travels with a move.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/MeshShapes.h"

namespace qv {
namespace {

// Every triangle faces out of the solid (clockwise seen from outside) and its
// vertex normals agree with it; a wrong winding shows up as a culled face.
void ExpectClosedAndOutward(const Mesh& m, const Vector3& inside) {
    // A failed ASSERT returns from this helper but not from the calling test, which carries on.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vector3& a = m.vertices[m.indices[i]];
        const Vector3& b = m.vertices[m.indices[i + 1]];
        const Vector3& c = m.vertices[m.indices[i + 2]];
        Vector3 face = Vector3::Cross(b - a, c - a);
        // The cross product is twice the triangle's area long. Near zero its direction means
        // nothing, and neither would the sign tests below.
        ASSERT_GT(face.Magnitude(), 1e-7f) << "degenerate triangle " << i / 3;
        Vector3 centre = (a + b + c) / 3.0f;
        // This holds for convex solids: seen from a point strictly inside, a face's centre lies on
        // its outer side, so the dot product is positive.
        EXPECT_GT(Vector3::Dot(face, centre - inside), 0) << m.name << " triangle " << i / 3;
        for (int k = 0; k < 3; ++k) {
            const Vector3& n = m.normals[m.indices[i + k]];
            EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
            EXPECT_GT(Vector3::Dot(n, face), 0) << m.name << " normal at triangle " << i / 3;
        }
    }
}

TEST(MeshShapes, SolidsFaceOutwardWithMatchingBounds) {
    struct Case {
        Mesh mesh;
        Vector3 inside;
        Vector3 min, max;
    };
    // The wedge spans y from 0 to 1, so the origin lies on its bottom face. From there the dot
    // product for that face would be 0 and fail the strict test, hence the separate inside point.
    Case cases[] = {
        {MeshShapes::Box({2, 4, 6}), {}, {-1, -2, -3}, {1, 2, 3}},
        {MeshShapes::Cylinder(0.5f, 2.0f, 16), {}, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {MeshShapes::Sphere(1.0f, 16, 8), {}, {-1, -1, -1}, {1, 1, 1}},
        {MeshShapes::Wedge({2, 1, 4}), {0, 0.2f, 0.5f}, {-1, 0, -2}, {1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh.name);
        ExpectClosedAndOutward(c.mesh, c.inside);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(c.mesh.bounds().min()[a], c.min[a], 1e-4f);
            EXPECT_NEAR(c.mesh.bounds().max()[a], c.max[a], 1e-4f);
        }
    }
}

TEST(MeshShapes, FlatShapesFaceTheirDocumentedSide) {
    struct Case {
        Mesh mesh;
        Vector3 facing;
        size_t triangles;
    };
    // 2 by 5 cells of two triangles make 20.
    Case cases[] = {{MeshShapes::Plane(10, 20, 2, 5), Vector3::up(), 20},
                    {MeshShapes::Quad(2, 1), Vector3::back(), 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh.name);
        EXPECT_EQ(c.mesh.triangleCount(), c.triangles);
        for (size_t i = 0; i < c.mesh.indices.size(); i += 3) {
            const Vector3& a = c.mesh.vertices[c.mesh.indices[i]];
            Vector3 face = Vector3::Cross(c.mesh.vertices[c.mesh.indices[i + 1]] - a,
                                          c.mesh.vertices[c.mesh.indices[i + 2]] - a);
            EXPECT_GT(Vector3::Dot(face, c.facing), 0);
        }
    }
}

TEST(MeshMerge, PartsAreTransformedTintedAndStayOutward) {
    Mesh box = MeshShapes::Box();
    Mesh::Part parts[] = {
        {&box, Matrix4x4::TRS({-3, 0, 0}, Quaternion::identity(), {1, 1, 1}), Color32(255, 0, 0)},
        {&box, Matrix4x4::TRS({3, 1, 0}, Quaternion::Euler(0, 45, 0), {2, 1, 1}),
         Color32(0, 0, 255)},
    };
    Mesh merged = Mesh::Merge(parts);
    EXPECT_EQ(merged.vertices.size(), box.vertices.size() * 2);
    EXPECT_EQ(merged.indices.size(), box.indices.size() * 2);
    EXPECT_EQ(merged.subMeshCount(), 1);
    EXPECT_EQ(merged.colors.front(), Color32(255, 0, 0));
    EXPECT_EQ(merged.colors.back(), Color32(0, 0, 255));
    EXPECT_NEAR(merged.bounds().min().x, -3.5f, 1e-4f);
    // Half extents 1 and 0.5 turned by 45 degrees reach (1 + 0.5) * 0.707 = 1.06 along x, so the
    // right edge is near 4.06.
    EXPECT_GT(merged.bounds().max().x, 3.9f);
    EXPECT_NEAR(merged.bounds().max().y, 1.5f, 1e-4f);

    // Each half stays a closed outward box; the second one was stretched and turned.
    Mesh second;
    // A box has 24 vertices, four on each of six faces, and 36 indices, so the second part starts
    // at those offsets. Its indices count from the start of the joint list and need 24 taken off
    // to fit the copied half.
    second.vertices.assign(merged.vertices.begin() + 24, merged.vertices.end());
    second.normals.assign(merged.normals.begin() + 24, merged.normals.end());
    second.uv.assign(merged.uv.begin() + 24, merged.uv.end());
    for (size_t i = 36; i < merged.indices.size(); ++i)
        second.indices.push_back(merged.indices[i] - 24);
    ExpectClosedAndOutward(second, {3, 1, 0});

    Mesh kept = Mesh::Merge(parts, true);
    ASSERT_EQ(kept.subMeshCount(), 2);
    EXPECT_EQ(kept.subMesh(1).firstIndex, 36u);
    EXPECT_EQ(kept.subMesh(1).indexCount, 36u);
}

// A scale of -1 on x reverses the winding of the triangles, so Merge has to reverse the index
// order for such a part; transforming vertices alone would leave the faces pointing inward.
TEST(MeshMerge, MirroringTransformKeepsFacesOutward) {
    Mesh box = MeshShapes::Box();
    Mesh::Part part{&box, Matrix4x4::TRS({}, Quaternion::identity(), {-1, 1, 1}), {}};
    Mesh mirrored = Mesh::Merge(std::span(&part, 1));
    ExpectClosedAndOutward(mirrored, {});
}

TEST(MeshMerge, EditingAMeshChangesItsVersionAndCopiesAreNewAssets) {
    Mesh a = MeshShapes::Box();
    uint32_t v = a.version();
    a.Append(MeshShapes::Quad(), Matrix4x4::Identity());
    EXPECT_NE(a.version(), v);
    Mesh b = a;
    EXPECT_NE(a.resourceId(), b.resourceId());
    uint64_t id = a.resourceId();
    Mesh moved = std::move(a);
    EXPECT_EQ(moved.resourceId(), id);
    EXPECT_NE(a.resourceId(), id);  // NOLINT(bugprone-use-after-move): the husk is a new asset
}

}  // namespace
}  // namespace qv

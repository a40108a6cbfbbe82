/*
 * Builds simple solids and flat sheets as lists of vertices, normals, UVs and indices. Each
 * builder fills a local Mesh and passes it to Finish, which adds the name, colours and bounds. Box
 * and Wedge give each face corners of its own for hard edges, while the cylinder's side, the plane
 * and the sphere share vertices between neighbouring triangles. Triangles are wound so that
 * Cross(b - a, c - a) points to the visible side, either by testing and swapping or by a fixed
 * corner order.
 */
#include "engine/render/MeshShapes.h"

namespace qv::MeshShapes {

namespace {
// Adds a flat quad a-b-c-d (in order around its edge), turned so it faces along n.
void AddFace(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    // A negative dot product means the corners run the wrong way round for n; swapping b and d
    // reverses the ring and keeps a-c as the diagonal. UVs go by slot, so after a swap the old d
    // gets (0, 1).
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) < 0) std::swap(b, d);
    auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), 4, n);
    m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void AddTriangle(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 n) {
    // Swapping the last two corners is enough to reverse a single triangle.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) < 0) std::swap(b, c);
    auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c});
    m.normals.insert(m.normals.end(), 3, n);
    m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// Adds triangle a-b-c facing away from the origin; pole slivers of zero area are skipped.
void AddOutward(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    const Vector3 &pa = m.vertices[a], &pb = m.vertices[b], &pc = m.vertices[c];
    Vector3 n = Vector3::Cross(pb - pa, pc - pa);
    // In float, sin(PI) is not quite zero, so vertices at the bottom pole differ by a hair; a
    // small threshold catches slivers that a test for exactly zero would miss.
    if (n.SqrMagnitude() < 1e-12f) return;
    // The corner sum points the same way as the centroid, which is enough for a sign test. This
    // relies on the shape surrounding the origin.
    if (Vector3::Dot(n, pa + pb + pc) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Must run after the last vertex is added, because the white colours are sized from the vertex
// list and the bounds are recalculated here.
Mesh Finish(Mesh m, const char* name) {
    m.name = name;
    m.colors.assign(m.vertices.size(), Color32(255, 255, 255));
    m.RecalculateBounds();
    return m;
}
}  // namespace

// Six faces of four vertices make 24 vertices and 36 indices. Corners are passed in the winding
// AddFace wants, so with positive sizes nothing is swapped and textures stand upright on the four
// sides.
Mesh Box(const Vector3& size) {
    Mesh m;
    Vector3 h = size * 0.5f;
    // Corners named by sign: l/r (x), b/t (y), n/f (z).
    Vector3 lbn{-h.x, -h.y, -h.z}, rbn{h.x, -h.y, -h.z}, ltn{-h.x, h.y, -h.z}, rtn{h.x, h.y, -h.z};
    Vector3 lbf{-h.x, -h.y, h.z}, rbf{h.x, -h.y, h.z}, ltf{-h.x, h.y, h.z}, rtf{h.x, h.y, h.z};
    AddFace(m, lbn, ltn, rtn, rbn, Vector3::back());
    AddFace(m, rbf, rtf, ltf, lbf, Vector3::forward());
    AddFace(m, lbf, ltf, ltn, lbn, Vector3::left());
    AddFace(m, rbn, rtn, rtf, rbf, Vector3::right());
    AddFace(m, ltn, ltf, rtf, rtn, Vector3::up());
    AddFace(m, lbf, lbn, rbn, rbf, Vector3::down());
    return Finish(std::move(m), "Box");
}

Mesh Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Mesh m;
    float hy = height * 0.5f;
    // Side: a ring of shared vertices per height so the side shades smoothly.
    for (int i = 0; i <= segments; ++i) {
        // The loop includes i = segments: that last column repeats the first one's position with u
        // = 1, so the texture does not run backwards across the seam. 24 segments give 25 columns.
        float a = 2.0f * Mathf::PI * i / segments;
        Vector3 n{std::sin(a), 0, std::cos(a)};
        float u = static_cast<float>(i) / segments;
        m.vertices.push_back({n.x * radius, -hy, n.z * radius});
        m.vertices.push_back({n.x * radius, hy, n.z * radius});
        m.normals.insert(m.normals.end(), {n, n});
        m.uv.insert(m.uv.end(), {Vector2(u, 0), Vector2(u, 1)});
    }
    for (int i = 0; i < segments; ++i) {
        auto b = static_cast<uint32_t>(i * 2);
        // Bottom, top, next top, next bottom. With positive sizes this order faces inward, so the
        // test below turns the first quad from 0, 1, 3, 2 into 0, 2, 3, 1.
        uint32_t q[4] = {b, b + 1, b + 3, b + 2};
        Vector3 n = m.normals[b];
        if (Vector3::Dot(Vector3::Cross(m.vertices[q[1]] - m.vertices[q[0]],
                                        m.vertices[q[2]] - m.vertices[q[0]]),
                         n) < 0)
            std::swap(q[1], q[3]);
        m.indices.insert(m.indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? hy : -hy;
        Vector3 n = cap ? Vector3::up() : Vector3::down();
        // Caps need rim vertices of their own because their normals point along Y, not outward.
        auto centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({0, y, 0});
        m.normals.push_back(n);
        m.uv.push_back({0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            float a = 2.0f * Mathf::PI * i / segments;
            m.vertices.push_back({std::sin(a) * radius, y, std::cos(a) * radius});
            m.normals.push_back(n);
            m.uv.push_back({0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
        }
        for (int i = 0; i < segments; ++i) {
            uint32_t a = centre + 1 + static_cast<uint32_t>(i);
            // The rim has no repeated seam vertex, so the last slice wraps: with 3 segments, i = 2
            // joins rim vertices 2 and 0.
            uint32_t b = centre + 1 + static_cast<uint32_t>((i + 1) % segments);
            Vector3 e = Vector3::Cross(m.vertices[a] - m.vertices[centre],
                                       m.vertices[b] - m.vertices[centre]);
            if (Vector3::Dot(e, n) < 0) std::swap(a, b);
            m.indices.insert(m.indices.end(), {centre, a, b});
        }
    }
    return Finish(std::move(m), "Cylinder");
}

Mesh Plane(float width, float depth, int cellsX, int cellsZ) {
    cellsX = std::max(1, cellsX);
    cellsZ = std::max(1, cellsZ);
    Mesh m;
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            float u = static_cast<float>(x) / cellsX, v = static_cast<float>(z) / cellsZ;
            m.vertices.push_back({(u - 0.5f) * width, 0, (v - 0.5f) * depth});
            m.normals.push_back(Vector3::up());
            m.uv.push_back({u, v});
        }
    // A row holds one more vertex than it has cells; with cellsX = 2, at(1, 1) is 1 * 3 + 1 = 4.
    auto at = [&](int x, int z) { return static_cast<uint32_t>(z * (cellsX + 1) + x); };
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            // Clockwise from above: near-left, far-left, far-right, near-right.
            uint32_t a = at(x, z), b = at(x, z + 1), c = at(x + 1, z + 1), d = at(x + 1, z);
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
    return Finish(std::move(m), "Plane");
}

Mesh Quad(float width, float height) {
    Mesh m;
    float hx = width * 0.5f, hy = height * 0.5f;
    // Same corner order as Box's near face, so the winding already agrees with the back normal.
    m.vertices = {{-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}};
    m.normals.assign(4, Vector3::back());
    m.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return Finish(std::move(m), "Quad");
}

Mesh Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    Mesh m;
    for (int r = 0; r <= rings; ++r) {
        float phi = Mathf::PI * r / rings;  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            float theta = 2.0f * Mathf::PI * s / segments;
            Vector3 n{std::sin(phi) * std::sin(theta), std::cos(phi),
                      std::sin(phi) * std::cos(theta)};
            m.vertices.push_back(n * radius);
            m.normals.push_back(n);
            m.uv.push_back(
                {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
        }
    }
    auto at = [&](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            // In the first and last ring one triangle of each quad collapses at the pole and is
            // dropped: 24 segments and 12 rings give 576 - 48 = 528 triangles.
            AddOutward(m, a, b, c);
            AddOutward(m, a, c, d);
        }
    return Finish(std::move(m), "Sphere");
}

Mesh Wedge(const Vector3& size) {
    Mesh m;
    Vector3 h = size * 0.5f;
    // The base sits at y = 0; only X and Z are centred.
    Vector3 lbn{-h.x, 0, -h.z}, rbn{h.x, 0, -h.z}, lbf{-h.x, 0, h.z}, rbf{h.x, 0, h.z};
    Vector3 ltf{-h.x, size.y, h.z}, rtf{h.x, size.y, h.z};
    // Perpendicular to the ramp's rise (0, size.y, size.z), since their dot product cancels to 0;
    // a unit size gives about (0, 0.71, -0.71).
    Vector3 slope = Vector3(0, size.z, -size.y).Normalized();
    AddFace(m, lbn, ltf, rtf, rbn, slope);
    AddFace(m, rbf, rtf, ltf, lbf, Vector3::forward());
    AddFace(m, lbf, lbn, rbn, rbf, Vector3::down());
    AddTriangle(m, lbn, lbf, ltf, Vector3::left());
    AddTriangle(m, rbn, rtf, rbf, Vector3::right());
    return Finish(std::move(m), "Wedge");
}

}  // namespace qv::MeshShapes

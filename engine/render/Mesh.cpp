/*
 * Computes bounds and normals for triangle meshes and joins several into one. Merging calls Append
 * for each part, which first fills this mesh's missing attributes, then adds transformed vertices
 * and shifted indices. The attribute arrays must stay as long as the vertex array, because one
 * index addresses them all.
 */
#include "engine/render/Mesh.h"

namespace qv {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        // An empty mesh gets default bounds instead of keeping those of earlier vertices.
        bounds_ = Bounds();
        return;
    }
    Vector3 mn = vertices[0], mx = vertices[0];
    for (const Vector3& v : vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    // Starts from zero because each triangle adds to its corners, and any previous normals are
    // discarded.
    normals.assign(vertices.size(), Vector3());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle with an index past the vertices is skipped, as are one or two leftover
        // indices at the end.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product is left unnormalised, so its length grows with the triangle's area and
        // large faces weigh more in a shared vertex's normal.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.Normalized();
}

void Mesh::CompleteAttributes() {
    if (normals.size() != vertices.size()) RecalculateNormals();
    // Resizing also cuts arrays that are too long; values already present for existing vertices
    // are kept.
    uv.resize(vertices.size());
    colors.resize(vertices.size(), Color32(255, 255, 255));
}

SubMesh Mesh::subMesh(int i) const {
    if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
    // A bad index gives an empty range, so it covers no indices.
    if (i < 0 || i >= static_cast<int>(subMeshes.size())) return {};
    return subMeshes[static_cast<size_t>(i)];
}

namespace {
// Determinant of the upper 3x3 part; its sign tells whether the transform mirrors.
float Determinant3(const Matrix4x4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// Normals go through the inverse transpose so stretched boxes stay lit correctly.
Matrix4x4 NormalMatrix(const Matrix4x4& m) {
    Matrix4x4 n = m;
    // Translation must not affect directions, so it is removed before inverting. A scale of (2, 1,
    // 1) then halves a normal's x, and the caller normalises the result.
    n.at(0, 3) = n.at(1, 3) = n.at(2, 3) = 0;
    n = n.Inverse();
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t.at(r, c) = n.at(c, r);
    return t;
}

Color32 Modulate(Color32 a, Color32 b) {
    // Treats 255 as one and rounds down: 200 times 128 gives 100, and white leaves the other
    // colour unchanged.
    return Color32(static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
                   static_cast<uint8_t>(a.b * b.b / 255), static_cast<uint8_t>(a.a * b.a / 255));
}
}  // namespace

void Mesh::Append(const Mesh& other, const Matrix4x4& m, Color32 tint) {
    CompleteAttributes();
    // Taken before any vertex is added; incoming indices are shifted by it.
    const auto base = static_cast<uint32_t>(vertices.size());
    const Matrix4x4 nm = NormalMatrix(m);
    const bool otherHasNormals = other.normals.size() == other.vertices.size();
    Mesh tmp;
    if (!otherHasNormals) {
        // The source is const, so missing normals are computed on a copy.
        tmp = other;
        tmp.RecalculateNormals();
    }
    const std::vector<Vector3>& srcNormals = otherHasNormals ? other.normals : tmp.normals;
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(m.MultiplyPoint(other.vertices[i]));
        normals.push_back(nm.MultiplyVector(srcNormals[i]).Normalized());
        uv.push_back(i < other.uv.size() ? other.uv[i] : Vector2());
        colors.push_back(
            Modulate(i < other.colors.size() ? other.colors[i] : Color32(255, 255, 255), tint));
    }
    // Mirroring reverses the winding, so the last two corners are swapped: a scale of (-1, 1, 1)
    // turns triangle 0, 1, 2 into 0, 2, 1.
    const bool mirrored = Determinant3(m) < 0;
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
    }
    // The first vertices set the bounds afresh, because extending default bounds would pull in a
    // point the mesh may not contain. Later appends only extend what is there.
    if (base == 0) {
        RecalculateBounds();
    } else {
        for (size_t i = base; i < vertices.size(); ++i) bounds_.Encapsulate(vertices[i]);
    }
    MarkChanged();
}

Mesh Mesh::Merge(std::span<const Part> parts, bool keepSubMeshes) {
    Mesh out;
    for (const Part& p : parts) {
        // Skipped parts get no range either, so with null meshes the range numbers no longer match
        // the part numbers.
        if (!p.mesh) continue;
        auto first = static_cast<uint32_t>(out.indices.size());
        out.Append(*p.mesh, p.transform, p.tint);
        // Append leaves the ranges alone, so they are recorded here: parts of 36 and 6 indices
        // give {0, 36} and {36, 6}.
        if (keepSubMeshes)
            out.subMeshes.push_back({first, static_cast<uint32_t>(out.indices.size()) - first});
    }
    return out;
}

}  // namespace qv

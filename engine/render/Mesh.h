#pragma once
// Triangle meshes kept on the CPU (for bounds and merging) and mirrored on the
// GPU once; edit the arrays, then MarkChanged() to upload them again.
// Front faces wind clockwise seen from the front, as in a left-handed engine:
// cross(b - a, c - a) points out of the face.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GpuResource.h"

namespace qv {

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Mesh : public GpuResource {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // empty: computed on upload
    std::vector<Vector2> uv;       // empty: zeros
    std::vector<Color32> colors;   // empty: white
    std::vector<uint32_t> indices;
    // Index ranges drawn with their own material; empty means one range of all indices.
    std::vector<SubMesh> subMeshes;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    void RecalculateNormals();
    // Fills missing normals/uv/colours so every array matches the vertex count.
    void CompleteAttributes();
    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh subMesh(int i) const;
    size_t triangleCount() const { return indices.size() / 3; }

    // Appends another mesh transformed by m and tinted; a mirroring m keeps faces outward.
    void Append(const Mesh& other, const Matrix4x4& m, Color32 tint = Color32(255, 255, 255));

    // Builds one mesh from parts. With keepSubMeshes each part becomes its own range
    // (one material each); otherwise everything is one range and colours live in the
    // vertices, so the whole composite is a single draw.
    struct Part {
        const Mesh* mesh = nullptr;
        Matrix4x4 transform;
        Color32 tint{255, 255, 255};
    };
    static Mesh Merge(std::span<const Part> parts, bool keepSubMeshes = false);

private:
    Bounds bounds_;
};

}  // namespace qv

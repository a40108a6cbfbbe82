#pragma once
// Procedural meshes, centred on the origin unless told otherwise, with normals
// and UVs. Composites are built from these with Mesh::Merge.
#include "engine/render/Mesh.h"

namespace qv::MeshShapes {

// Axis-aligned box; every face has its own 0..1 UVs.
Mesh Box(const Vector3& size = Vector3::one());
// Upright cylinder (axis Y), capped; segments around >= 3.
Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
// Flat ground in XZ facing +Y, with subdivisions along X and Z.
Mesh Plane(float width = 10.0f, float depth = 10.0f, int cellsX = 1, int cellsZ = 1);
// Upright rectangle in XY facing the camera (-Z).
Mesh Quad(float width = 1.0f, float height = 1.0f);
Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 12);
// Ramp: the box's footprint, rising along +Z from 0 to size.y.
Mesh Wedge(const Vector3& size = Vector3::one());

}  // namespace qv::MeshShapes

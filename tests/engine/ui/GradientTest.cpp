// The two-colour blend across a UI mesh.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Gradient.h"

namespace qv {
namespace {

// Corners run round from (x0, y0), so vertex 0 is the low corner on both axes, 1 is low only in y
// and 2 is high on both. The tests pick vertices by these numbers.
UIMesh Quad(float x0, float y0, float x1, float y1) {
    UIMesh m;
    m.AddQuad({{x0, y0}, {}, {}}, {{x1, y0}, {}, {}}, {{x1, y1}, {}, {}}, {{x0, y1}, {}, {}});
    return m;
}

class GradientTest : public ::testing::Test {
protected:
    GradientTest() {
        g = world.CreateObject("Label")->AddComponent<Gradient>();
        g->StartColor = {255, 255, 255, 255};
        g->EndColor = {255, 0, 0, 255};
    }
    World world;
    Gradient* g = nullptr;
};

TEST_F(GradientTest, LowEdgeEndColourHighEdgeStartColourAlongTheChosenAxis) {
    UIMesh m = Quad(0, 0, 100, 40);
    g->ModifyMesh(m);
    EXPECT_EQ(m.vertices[0].color, g->EndColor);    // bottom
    EXPECT_EQ(m.vertices[2].color, g->StartColor);  // top

    g->GradientType = Gradient::Type::Horizontal;
    g->Offset = 0.5f;
    m = Quad(0, 0, 100, 40);
    g->ModifyMesh(m);
    EXPECT_EQ(m.vertices[0].color, g->EndColor);  // left, and pushed down by the offset
    // The right edge is at 1 along the axis; less the offset of 0.5 it is halfway from red to
    // white: 255 * 0.5 = 127.5, rounded to 128.
    EXPECT_EQ(m.vertices[1].color, (Color32{255, 128, 128, 255}));
}

TEST_F(GradientTest, AFlatMeshGetsAValidColourAndFadesStay) {
    UIMesh m = Quad(0, 10, 100, 10);  // every vertex at one height
    m.vertices[1].color.a = 0;
    g->Offset = -0.25f;
    g->ModifyMesh(m);
    // With no height to divide by, the vertex counts as the low edge, 0. Less the offset of -0.25
    // that is 0.25, and 255 * 0.25 = 63.75 rounds to 64.
    EXPECT_EQ(m.vertices[0].color, (Color32{255, 64, 64, 255}));
    EXPECT_EQ(m.vertices[1].color.a, 0);

    UIMesh empty;
    g->ModifyMesh(empty);
    EXPECT_TRUE(empty.vertices.empty());
}

}  // namespace
}  // namespace qv

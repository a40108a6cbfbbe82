/*
 * Checks the triangles that UIGeometry builds for filled, sliced and plain images, how UIBatch
 * joins such meshes into draw ranges, and how SpriteAtlas packs pictures into one texture. Area
 * and Inside judge a mesh by the surface it covers, so the fill cases do not depend on how it is
 * cut into triangles. The batch cases add meshes in drawing order and then read back ranges and
 * vertices, each vertex carrying its own fill kind and clip.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/UIBatch.h"
#include "engine/render/UIGeometry.h"

namespace qv {
namespace {

using UIGeometry::Fill;
using UIGeometry::FillMethod;

// Adds up half the absolute cross product of two edges per triangle, so winding does not matter.
// Overlapping triangles count twice, which exposes a fill that covers a spot more than once. A
// mesh without indices gives 0.
float Area(const UIMesh& m) {
    float a = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector2 p = m.vertices[m.indices[i]].position, q = m.vertices[m.indices[i + 1]].position,
                r = m.vertices[m.indices[i + 2]].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// A point is in a triangle when its three side values do not have both signs. This works for
// either winding, and a point on an edge counts as inside.
bool Inside(const UIMesh& m, Vector2 p) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                c = m.vertices[m.indices[i + 2]].position;
        // Twice the signed area of the triangle u, v, w: positive when w lies to the left of the
        // line from u to v, with y upwards.
        auto side = [](Vector2 u, Vector2 v, Vector2 w) {
            return (v.x - u.x) * (w.y - u.y) - (w.x - u.x) * (v.y - u.y);
        };
        float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(UIFill, EveryMethodCoversItsAmountOfTheImage) {
    const Rect rect(10, 20, 200, 100);
    const FillMethod methods[] = {FillMethod::Horizontal, FillMethod::Vertical,
                                  FillMethod::Radial90, FillMethod::Radial180,
                                  FillMethod::Radial360};
    for (FillMethod method : methods)
        for (int origin = 0; origin < 4; ++origin)
            for (bool clockwise : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << "method " << static_cast<int>(method) << " origin " << origin
                             << " clockwise " << clockwise);
                const bool radial =
                    method != FillMethod::Horizontal && method != FillMethod::Vertical;
                // Below zero, so that the first amount, which covers nothing, still passes the
                // check for growth.
                float last = -1;
                // The amounts must stay in ascending order, because each has to cover more than
                // the one before.
                for (float amount : {0.0f, 0.1f, 0.35f, 0.5f, 0.6f, 0.9f, 1.0f}) {
                    UIMesh m;
                    UIGeometry::AddFilled(m, rect, Rect(0, 0, 1, 1), Color32(255, 255, 255),
                                          {method, origin, amount, clockwise});
                    float covered = Area(m) / (rect.width * rect.height);
                    // Radial fills sweep an angle, so only the half and whole are exact areas.
                    if (!radial || amount == 0.0f || amount == 0.5f || amount == 1.0f) {
                        EXPECT_NEAR(covered, amount, 0.002f) << amount;
                    }
                    EXPECT_GT(covered, last) << amount;
                    last = covered;
                    for (const UIVertex& v : m.vertices) {
                        // A vertex made by cutting must sit at the same fraction of the image as
                        // of the rect, or a partial fill would stretch the picture. At x = 60 that
                        // is (60 - 10) / 200 = 0.25.
                        EXPECT_NEAR(v.uv.x, (v.position.x - rect.x) / rect.width, 1e-4f);
                        EXPECT_NEAR(v.uv.y, (v.position.y - rect.y) / rect.height, 1e-4f);
                    }
                }
            }
}

TEST(UIFill, FillsStartWhereTheirOriginSays) {
    const Rect rect(0, 0, 100, 100);
    struct Case {
        Fill fill;
        Vector2 filled, empty;
    };
    // A horizontal fill of 0.3 covers 30 of 100 units, from the left for origin 0 and from the
    // right for origin 1, so x = 10 and x = 90 tell them apart. In the last row a clockwise half
    // turn from the bottom sweeps the left side.
    const Case cases[] = {
        {{FillMethod::Horizontal, 0, 0.3f, true}, {10, 50}, {90, 50}},
        {{FillMethod::Horizontal, 1, 0.3f, true}, {90, 50}, {10, 50}},
        {{FillMethod::Vertical, 1, 0.3f, true}, {50, 90}, {50, 10}},
        // From the top, clockwise: the first quarter is the upper right.
        {{FillMethod::Radial360, 2, 0.25f, true}, {70, 90}, {30, 90}},
        {{FillMethod::Radial360, 2, 0.25f, false}, {30, 90}, {70, 90}},
        {{FillMethod::Radial360, 0, 0.5f, true}, {20, 50}, {80, 50}},
    };
    for (const Case& c : cases) {
        UIMesh m;
        UIGeometry::AddFilled(m, rect, Rect(0, 0, 1, 1), Color32(255, 255, 255), c.fill);
        EXPECT_TRUE(Inside(m, c.filled)) << static_cast<int>(c.fill.method) << " " << c.fill.origin;
        EXPECT_FALSE(Inside(m, c.empty)) << static_cast<int>(c.fill.method) << " " << c.fill.origin;
    }
}

TEST(UISliced, CornersKeepTheirSizeAndShrinkTogetherInSmallRects) {
    auto tex = std::make_shared<Texture>(64, 64);
    auto sprite = Sprite::Create(tex, Rect(0, 0, 64, 64), {0.5f, 0.5f}, 100, {16, 16, 16, 16});
    UIMesh m;
    UIGeometry::AddSliced(m, Rect(0, 0, 300, 100), *sprite, Color32(255, 255, 255));
    // Nine pieces with four vertices each, none shared between pieces.
    EXPECT_EQ(m.vertices.size(), 36u);
    EXPECT_FLOAT_EQ(Area(m), 300 * 100);
    // The lower-left corner piece stays 16 pixels wide and shows the sprite's 16-pixel border.
    EXPECT_FLOAT_EQ(m.vertices[2].position.x, 16);
    // 16 of the 64 texture pixels give 0.25. Vertex 2 is the corner of the first piece opposite
    // its vertex 0.
    EXPECT_FLOAT_EQ(m.vertices[2].uv.x, 0.25f);
    UIMesh small;
    // The borders want 16 + 16 = 32 units but the rect is 20 wide. Unless they shrank, left and
    // right pieces would overlap and Area would count the shared strip twice.
    UIGeometry::AddSliced(small, Rect(0, 0, 20, 100), *sprite, Color32(255, 255, 255), false);
    EXPECT_FLOAT_EQ(Area(small), 20 * 100 - 0);  // centre column has no width left
    for (const UIVertex& v : small.vertices) EXPECT_LE(v.position.x, 20.0f);
}

// Each call gives 4 vertices and 6 indices, the numbers that the batch cases below count with.
UIMesh Quad(float x) {
    UIMesh m;
    UIGeometry::AddQuad(m, Rect(x, 0, 10, 10), Rect(0, 0, 1, 1), Color32(255, 255, 255));
    return m;
}

TEST(UIBatchTest, TextImagesAndSolidsShareADrawUntilTheImageTextureChanges) {
    Texture atlas(16, 16), glyphs(16, 16, TextureFormat::Alpha8), other(8, 8);
    UIBatch b;
    b.AddSolid(Quad(0));
    b.AddImage(Quad(10), &atlas);
    b.AddText(Quad(20), &glyphs);
    b.PushClip(Rect(0, 0, 50, 50));  // a scroll mask costs nothing either
    b.AddImage(Quad(30), &atlas);
    b.PopClip();
    b.AddImage(Quad(40), &other);
    b.AddText(Quad(50), &glyphs);
    // The first four quads share a range although they mix solid, image and text: 4 * 6 = 24
    // indices. Only the switch from atlas to other opens a second range, which the last text
    // joins.
    ASSERT_EQ(b.ranges().size(), 2u);
    EXPECT_EQ(b.ranges()[0].image, &atlas);
    EXPECT_EQ(b.ranges()[0].glyphs, &glyphs);
    EXPECT_EQ(b.ranges()[0].indexCount, 24u);
    EXPECT_EQ(b.ranges()[1].image, &other);
    EXPECT_EQ(b.ranges()[1].firstIndex, 24u);

    const auto& v = b.vertices();
    // With four vertices per quad, 0 is the solid, 8 the text, 12 the clipped image and 16 the
    // image added after PopClip.
    EXPECT_EQ(v[0].fill, static_cast<uint8_t>(UIBatch::Fill::Solid));
    EXPECT_EQ(v[8].fill, static_cast<uint8_t>(UIBatch::Fill::Glyphs));
    EXPECT_EQ(v[12].clip[2], 50);
    // Without a clip the right edge is the largest signed 16-bit value.
    EXPECT_EQ(v[16].clip[2], 32767);
}

TEST(UIBatchTest, NestedClipsIntersectAndBrokenMeshesAreRefused) {
    UIBatch b;
    b.PushClip(Rect(0, 0, 100, 100));
    b.PushClip(Rect(50, 50, 100, 100));
    b.AddSolid(Quad(60));
    // The clips span 0 to 100 and 50 to 150, so their overlap runs from 50, the left edge in
    // clip[0], to 100, the right edge in clip[2].
    EXPECT_EQ(b.vertices()[0].clip[0], 50);
    EXPECT_EQ(b.vertices()[0].clip[2], 100);
    b.PushClip(Rect(200, 200, 10, 10));  // no overlap: everything inside is masked
    b.AddSolid(Quad(0));
    b.PopClip();
    b.PopClip();
    b.PopClip();
    b.PopClip();  // one too many is harmless
    UIMesh broken = Quad(0);
    // 99 points past the quad's four vertices. The two indices after it complete the triangle, so
    // the count stays a multiple of three and only the range is wrong.
    broken.indices.push_back(99);
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    b.AddSolid(broken);
    // Just the quad at 60 has arrived: neither the fully masked quad nor the broken mesh leaves
    // vertices behind.
    EXPECT_EQ(b.vertices().size(), 4u);

    UIBatch moved;
    moved.AddSolid(Quad(0), UITransform::Translate({5, 7}));
    EXPECT_FLOAT_EQ(moved.vertices()[0].x, 5);
    EXPECT_FLOAT_EQ(moved.vertices()[0].y, 7);
}

TEST(SpriteAtlasTest, PacksPicturesIntoOneGrowingTexture) {
    SpriteAtlas atlas(64, 256);
    Image red(40, 40, Color32(255, 0, 0, 255)), blue(40, 20, Color32(0, 0, 255, 255));
    auto a = atlas.Add("red", red);
    auto b = atlas.Add("blue", blue);
    auto c = atlas.Add("red2", red);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->texture, b->texture);
    // In a width of 64 two pictures 40 wide cannot stand side by side, and stacked they need 40 +
    // 20 + 40 = 100 rows, so the texture has to double.
    EXPECT_EQ(atlas.texture()->width(), 128);
    EXPECT_EQ(atlas.Find("blue"), b);
    EXPECT_EQ(atlas.Find("none"), nullptr);
    // Each sprite's rect shows its own picture, also after the atlas grew.
    const Texture& t = *atlas.texture();
    EXPECT_EQ(t.GetPixel(static_cast<int>(a->rect.x), static_cast<int>(a->rect.y)),
              Color32(255, 0, 0, 255));
    // xMax and yMax lie just past the picture, so its last pixel is one less on both axes.
    EXPECT_EQ(
        t.GetPixel(static_cast<int>(b->rect.xMax()) - 1, static_cast<int>(b->rect.yMax()) - 1),
        Color32(0, 0, 255, 255));
    Rect uv = b->uv();
    // uv is relative to the grown width of 128, so a value taken before a growth would no longer
    // fit.
    EXPECT_FLOAT_EQ(uv.width, 40.0f / 128.0f);
    // 300 is wider than the limit of 256, so the picture is refused.
    EXPECT_EQ(atlas.Add("huge", Image(300, 10)), nullptr);
}

}  // namespace
}  // namespace qv

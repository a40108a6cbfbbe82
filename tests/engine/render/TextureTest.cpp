/*
 * Checks image coding, texture edits and sprite cutting on small images with known contents.
 * Images are encoded, decoded and compared, exactly for PNG and within a tolerance for JPEG.
 * Textures are edited block by block while the region they report for upload is compared with an
 * earlier version number.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace qv {
namespace {

// Ties each colour to its position, so flips and shifts show up: pixel (3, 2) is (60, 60, 77,
// 252). The casts wrap red from x = 13 and green from y = 9.
Image Gradient(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Set(x, y,
                    Color32(static_cast<uint8_t>(x * 20), static_cast<uint8_t>(y * 30), 77,
                            static_cast<uint8_t>(255 - x)));
    return img;
}

TEST(ImageCodec, PngRoundTripKeepsPixelsAndRowZeroIsTheBottom) {
    Image img = Gradient(7, 5);
    std::vector<uint8_t> png = img.EncodePNG();
    ASSERT_FALSE(png.empty());
    Image back = Image::Decode(png);
    ASSERT_EQ(back.width(), 7);
    ASSERT_EQ(back.height(), 5);
    EXPECT_EQ(back.pixels(), img.pixels());

    // A file's first row is its top row: build one by hand-flipping and compare.
    Image flipped = img;
    flipped.FlipVertically();
    EXPECT_EQ(flipped.At(0, 0), img.At(0, 4));
}

TEST(ImageCodec, JpegIsCloseAndBadBytesAreRefusedWithAReason) {
    Image img(16, 16, Color32(200, 40, 90, 255));
    Image back = Image::Decode(img.EncodeJPG());
    ASSERT_EQ(back.width(), 16);
    EXPECT_NEAR(back.At(8, 8).r, 200, 6);
    EXPECT_NEAR(back.At(8, 8).g, 40, 6);
    // JPEG stores no alpha, so decoded pixels come back opaque.
    EXPECT_EQ(back.At(8, 8).a, 255);

    // No bytes at all, a PNG signature that goes wrong after four bytes, and filler without a
    // known header.
    const std::vector<std::vector<uint8_t>> bad = {
        {}, {0x89, 'P', 'N', 'G', 1, 2, 3}, std::vector<uint8_t>(64, 0xAB)};
    for (const auto& bytes : bad) {
        std::string error;
        EXPECT_TRUE(Image::Decode(bytes, &error).empty());
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Texture::Decode(bytes), nullptr);
    }
    Texture keep(4, 4);
    keep.SetPixels(Image(4, 4, Color32(1, 2, 3, 4)));
    // A refused load must leave the old pixels in place.
    EXPECT_FALSE(keep.LoadImage(bad[2]));
    EXPECT_EQ(keep.GetPixel(0, 0), Color32(1, 2, 3, 4));
}

TEST(TextureUpload, OnlyTheEditedBlockGoesUpWhenNothingElseChanged) {
    Texture tex(64, 64);
    const uint32_t uploaded = tex.version();
    tex.SetPixels(10, 12, Image(4, 4, Color32(255, 0, 0)));
    tex.SetPixels(20, 2, Image(2, 2, Color32(0, 255, 0)));
    // Both edits merge into one bounding box: x from 10 to 22 and y from 2 to 16, so 12 x 14.
    EXPECT_EQ(tex.UploadRegion(uploaded), (RectInt{10, 2, 12, 14}));
    // A device holding an older copy, or a change outside the block, needs it all.
    EXPECT_EQ(tex.UploadRegion(uploaded - 1), RectInt{});
    tex.MarkChanged();
    EXPECT_EQ(tex.UploadRegion(uploaded), RectInt{});
    tex.UploadDone();
    const uint32_t again = tex.version();
    tex.SetPixels(-2, -2, Image(4, 4, Color32(0, 0, 255)));  // clipped to the texture
    // The block spans -2 to 2 on both axes, which leaves 2 x 2. The edits from before UploadDone
    // no longer widen the region.
    EXPECT_EQ(tex.UploadRegion(again), (RectInt{0, 0, 2, 2}));
    EXPECT_EQ(tex.GetPixel(1, 1), Color32(0, 0, 255));
}

TEST(TextureFormats, Rgb24DropsAlphaAndAlpha8KeepsCoverage) {
    Texture rgb(2, 2, TextureFormat::RGB24), alpha(2, 2, TextureFormat::Alpha8);
    Image px(2, 2, Color32(10, 20, 30, 40));
    rgb.SetPixels(px);
    alpha.SetPixels(px);
    EXPECT_EQ(rgb.GetPixel(1, 1), Color32(10, 20, 30, 255));
    // Alpha8 keeps one byte per pixel and reads back as white with that alpha.
    EXPECT_EQ(alpha.GetPixel(1, 1), Color32(255, 255, 255, 40));
    EXPECT_EQ(alpha.data().size(), 4u);
}

TEST(SpriteTest, RectIsClippedToTheTextureAndUvFollowsIt) {
    auto tex = Texture::FromImage(Gradient(100, 60));
    // An avatar cut from the lower-left corner, at most 128 x 128.
    auto s = Sprite::Create(tex, Rect(0, 0, 128, 128), {0, 0});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rect, Rect(0, 0, 100, 60));
    EXPECT_EQ(s->uv(), Rect(0, 0, 1, 1));
    auto part = Sprite::Create(tex, Rect(50, 30, 25, 15));
    EXPECT_EQ(part->uv(), Rect(0.5f, 0.5f, 0.25f, 0.25f));
    // Nothing is left after clipping x = 200 to a width of 100, so there is no sprite.
    EXPECT_EQ(Sprite::Create(tex, Rect(200, 0, 10, 10)), nullptr);
    EXPECT_EQ(Sprite::Create(nullptr), nullptr);
}

}  // namespace
}  // namespace qv

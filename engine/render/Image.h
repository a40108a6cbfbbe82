#pragma once
// A CPU picture of RGBA bytes. Row 0 is the bottom row, as in GL and in texture
// coordinates, so pixel (0, 0) is the lower-left corner; the codecs flip to and
// from the top-down order of PNG and JPEG files.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace qv {

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const RectInt&) const = default;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Color32 fill = Color32(0, 0, 0, 0));
    Image(int width, int height, std::vector<Color32> pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    Color32 At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void Set(int x, int y, Color32 c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }
    const std::vector<Color32>& pixels() const { return pixels_; }
    std::vector<Color32>& pixels() { return pixels_; }

    // The part inside area, clipped to the picture.
    Image Crop(RectInt area) const;
    void FlipVertically();

    // PNG, JPEG (and the other formats stb reads). Returns an empty image and
    // sets error on bad input.
    static Image Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
    std::vector<uint8_t> EncodePNG() const;
    // Alpha is dropped; quality 1..100.
    std::vector<uint8_t> EncodeJPG(int quality = 75) const;
    bool SavePNG(const std::string& path) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace qv

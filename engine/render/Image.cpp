/*
 * Holds RGBA pixels bottom row first and converts them to and from files through stb. Decoding
 * flips the picture after loading, while the encoders turn it top-down again in a temporary buffer
 * and leave the image itself untouched. Saving goes through the PNG encoder and a temporary file.
 */
#include "engine/render/Image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

namespace qv {

Image::Image(int width, int height, Color32 fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

// The pixel count must equal width times height; otherwise the result is an empty image, so a 4x4
// picture given 15 pixels becomes 0x0.
Image::Image(int width, int height, std::vector<Color32> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
    if (width_ <= 0 || height_ <= 0 || pixels_.size() != static_cast<size_t>(width_) * height_) {
        width_ = height_ = 0;
        pixels_.clear();
    }
}

Image Image::Crop(RectInt area) const {
    // Both edges are clamped separately, so an area hanging over the border shrinks instead of
    // shifting: with a 10 pixel wide picture, x = -2 and width = 5 give columns 0 to 2.
    int x0 = std::clamp(area.x, 0, width_), y0 = std::clamp(area.y, 0, height_);
    int x1 = std::clamp(area.x + area.width, 0, width_);
    int y1 = std::clamp(area.y + area.height, 0, height_);
    Image out(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        std::copy_n(&pixels_[static_cast<size_t>(y) * width_ + x0], x1 - x0,
                    &out.pixels_[static_cast<size_t>(y - y0) * out.width_]);
    return out;
}

void Image::FlipVertically() {
    // Stops at half the height, or the rows would be swapped back; with 5 rows, 0 and 4 trade
    // places, 1 and 3 too, and row 2 stays.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_,
                         pixels_.begin() + static_cast<ptrdiff_t>(y + 1) * width_,
                         pixels_.begin() + static_cast<ptrdiff_t>(height_ - 1 - y) * width_);
}

Image Image::Decode(std::span<const uint8_t> bytes, std::string* error) {
    // stb takes the length as an int, so longer input is refused before the cast below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        if (error) *error = "empty picture";
        return {};
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb for RGBA whatever the file holds, which is what the copy into Color32
    // relies on.
    stbi_uc* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = std::string("cannot decode picture: ") + stbi_failure_reason();
        return {};
    }
    std::vector<Color32> px(static_cast<size_t>(w) * h);
    std::memcpy(px.data(), data, px.size() * 4);
    // The buffer belongs to stb and must be freed with its own call once the pixels are copied.
    stbi_image_free(data);
    Image img(w, h, std::move(px));
    img.FlipVertically();
    return img;
}

namespace {
// stb may deliver the file in several pieces, so each call appends to the vector passed as
// context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}
}  // namespace

std::vector<uint8_t> Image::EncodePNG() const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    Image top = *this;
    top.FlipVertically();
    stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, top.pixels_.data(), width_ * 4);
    return out;
}

std::vector<uint8_t> Image::EncodeJPG(int quality) const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // Output row 0 is the top: in a picture 4 rows high it reads row 3.
            Color32 c = At(x, height_ - 1 - y);
            uint8_t* d = &rgb[(static_cast<size_t>(y) * width_ + x) * 3];
            d[0] = c.r;
            d[1] = c.g;
            d[2] = c.b;
        }
    stbi_write_jpg_to_func(AppendBytes, &out, width_, height_, 3, rgb.data(),
                           std::clamp(quality, 1, 100));
    return out;
}

bool Image::SavePNG(const std::string& path) const {
    std::vector<uint8_t> png = EncodePNG();
    if (png.empty()) return false;
    // Write beside and rename, so a crash never leaves half a file under the real name.
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        // A failed write returns before the rename, so a file already at the path is kept.
        f.write(reinterpret_cast<const char*>(png.data()),
                static_cast<std::streamsize>(png.size()));
        if (!f) return false;
    }
    // The block above has closed the stream, so its buffer is flushed before the file takes its
    // real name.
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace qv

/*
 * A texture either holds its pixels in data_ or is a render target, whose data_ stays empty and
 * which the pixel functions refuse. Pixel writes go through the block form of SetPixels, which
 * reports the touched rectangle to MarkRegionChanged. That merges rectangles into one pending box
 * and notes the version before the first change and after the latest. A device then passes the
 * version it holds to UploadRegion to learn whether the box is enough.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

namespace qv {

// Sizes below 1 become 1, so data_ is never empty here. data_ is declared after the size and
// format members, so they are already set when its length is worked out.
Texture::Texture(int width, int height, TextureFormat format, bool mipmaps)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(format),
      mipmaps_(mipmaps),
      data_(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0) {}

Texture::Texture(int width, int height, bool depth)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      renderTarget_(true),
      depth_(depth) {}

std::shared_ptr<Texture> Texture::FromImage(const Image& image, bool mipmaps) {
    auto tex =
        std::make_shared<Texture>(image.width(), image.height(), TextureFormat::RGBA32, mipmaps);
    tex->SetPixels(image);
    return tex;
}

std::shared_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes, std::string* error) {
    Image img = Image::Decode(bytes, error);
    if (img.empty()) return nullptr;
    return FromImage(img);
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height, bool depth) {
    // The render target constructor is private, which make_shared could not reach.
    return std::shared_ptr<Texture>(new Texture(width, height, depth));
}

bool Texture::LoadImage(std::span<const uint8_t> bytes, std::string* error) {
    if (renderTarget_) return false;
    Image img = Image::Decode(bytes, error);
    if (img.empty()) return false;
    SetPixels(img);
    return true;
}

void Texture::SetPixels(const Image& image) {
    if (renderTarget_ || image.empty()) return;
    if (image.width() != width_ || image.height() != height_) {
        width_ = image.width();
        height_ = image.height();
        // The pending box was measured against the old size.
        pending_ = {};
    }
    data_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
    SetPixels(0, 0, image);
}

void Texture::SetPixels(int x, int y, const Image& block) {
    if (renderTarget_) return;
    // A 5-wide block at x = -2 gives x0 = 0 and x1 = 3, so block columns 2 to 4 land in texture
    // columns 0 to 2.
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width_, x + block.width()), y1 = std::min(height_, y + block.height());
    if (x0 >= x1 || y0 >= y1) return;
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            Color32 c = block.At(px - x, py - y);
            size_t i = (static_cast<size_t>(py) * width_ + px) * bytesPerPixel();
            if (format_ == TextureFormat::Alpha8) {
                data_[i] = c.a;
            } else {
                data_[i] = c.r;
                data_[i + 1] = c.g;
                data_[i + 2] = c.b;
                // RGB24 still takes 4 bytes per pixel, with the last held at 255 so it reads as
                // opaque.
                data_[i + 3] = format_ == TextureFormat::RGB24 ? 255 : c.a;
            }
        }
    MarkRegionChanged({x0, y0, x1 - x0, y1 - y0});
}

Color32 Texture::GetPixel(int x, int y) const {
    if (renderTarget_ || data_.empty()) return {};
    // Coordinates outside the picture read the nearest edge pixel.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    size_t i = (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
    if (format_ == TextureFormat::Alpha8) return {255, 255, 255, data_[i]};
    return {data_[i], data_[i + 1], data_[i + 2], data_[i + 3]};
}

Image Texture::GetPixels() const {
    if (renderTarget_) return {};
    Image img(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) img.Set(x, y, GetPixel(x, y));
    return img;
}

void Texture::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_) return;
    if (!renderTarget_) {
        int bpp = bytesPerPixel();
        std::vector<uint8_t> grown(static_cast<size_t>(width) * height * bpp, 0);
        // Handles shrinking too: only the overlap is copied, row by row because the row length
        // changes, and new pixels stay zero.
        int cw = std::min(width, width_), ch = std::min(height, height_);
        for (int y = 0; y < ch; ++y)
            std::memcpy(&grown[static_cast<size_t>(y) * width * bpp],
                        &data_[static_cast<size_t>(y) * width_ * bpp],
                        static_cast<size_t>(cw) * bpp);
        data_.swap(grown);
    }
    width_ = width;
    height_ = height;
    // An empty box makes UploadRegion ask for the whole texture, as a block cannot express a new
    // size.
    pending_ = {};
    MarkChanged();
}

void Texture::MarkRegionChanged(RectInt area) {
    RectInt& a = pending_.area;
    if (a.width <= 0 || a.height <= 0) {
        // Read before MarkChanged, so it names the version a device must hold for the box to
        // apply.
        pending_.fromVersion = version();
        a = area;
    } else {
        // One box covers both areas, including pixels between them: {0, 0, 4, 4} and {10, 2, 2, 2}
        // become {0, 0, 12, 4}.
        int x0 = std::min(a.x, area.x), y0 = std::min(a.y, area.y);
        int x1 = std::max(a.x + a.width, area.x + area.width);
        int y1 = std::max(a.y + a.height, area.y + area.height);
        a = {x0, y0, x1 - x0, y1 - y0};
    }
    MarkChanged();
    pending_.toVersion = version();
}

RectInt Texture::UploadRegion(uint32_t uploadedVersion) const {
    // With a box spanning versions 5 to 7 and version() at 7, a device at 5 gets the box, while
    // one at 4 gets an empty rect and uploads everything.
    if (pending_.area.width > 0 && pending_.area.height > 0 &&
        pending_.fromVersion == uploadedVersion && pending_.toVersion == version())
        return pending_.area;
    return {};
}

}  // namespace qv

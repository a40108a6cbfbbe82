#pragma once
// Textures: pictures kept on the CPU (readable, re-uploaded when changed) and
// render targets that cameras draw into. Pixel rows run bottom-up (see Image).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/GpuResource.h"
#include "engine/render/Image.h"

namespace qv {

enum class TextureFormat : uint8_t { RGBA32, RGB24, Alpha8 };
enum class FilterMode : uint8_t { Point, Bilinear, Trilinear };
enum class TextureWrapMode : uint8_t { Clamp, Repeat };

class Texture : public GpuResource {
public:
    // A blank picture (transparent black).
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32,
            bool mipmaps = false);

    static std::shared_ptr<Texture> FromImage(const Image& image, bool mipmaps = false);
    // PNG or JPEG bytes; nullptr and error set when they do not decode.
    static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes,
                                           std::string* error = nullptr);
    // What a camera renders into; its pixels live on the GPU only.
    static std::shared_ptr<Texture> CreateRenderTarget(int width, int height, bool depth = true);

    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool isRenderTarget() const { return renderTarget_; }
    bool hasDepth() const { return depth_; }
    bool mipmaps() const { return mipmaps_; }

    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Clamp;

    // Replaces size and pixels from encoded bytes; false (texture unchanged) on bad input.
    bool LoadImage(std::span<const uint8_t> bytes, std::string* error = nullptr);
    // Whole picture; resizes the texture to the image.
    void SetPixels(const Image& image);
    // A block of pixels at (x, y), clipped to the texture.
    void SetPixels(int x, int y, const Image& block);
    Image GetPixels() const;
    Color32 GetPixel(int x, int y) const;
    // Grows the texture, keeping the existing pixels at the lower-left.
    void Resize(int width, int height);

    // Raw bytes: 4 per pixel for RGBA32/RGB24, 1 for Alpha8.
    const std::vector<uint8_t>& data() const { return data_; }
    std::vector<uint8_t>& data() { return data_; }
    int bytesPerPixel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }

    // Edits that touch only a block let the device upload just that block.
    void MarkRegionChanged(RectInt area);
    // For a device whose copy is at uploadedVersion: the block that covers every
    // change since, or an empty rect when the whole texture must go up.
    RectInt UploadRegion(uint32_t uploadedVersion) const;
    void UploadDone() const { pending_ = {}; }

private:
    Texture(int width, int height, bool depth);  // render target
    int width_ = 0, height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipmaps_ = false;
    bool renderTarget_ = false;
    bool depth_ = false;
    struct Pending {
        RectInt area;
        uint32_t fromVersion = 0, toVersion = 0;
    };
    mutable Pending pending_;
    std::vector<uint8_t> data_;
};

}  // namespace qv

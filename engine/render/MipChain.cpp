/*
 * Shrinks one picture to the next mip level with a 2x2 box filter over tightly packed rows,
 * returning the pixels and writing the new size to outWidth and outHeight.
 */
#include "engine/render/MipChain.h"

#include <algorithm>

namespace qv {

std::vector<uint8_t> HalveTexels(const uint8_t* src, int width, int height, int channels,
                                 int& outWidth, int& outHeight) {
    outWidth = std::max(1, width / 2);
    outHeight = std::max(1, height / 2);
    std::vector<uint8_t> dst(static_cast<size_t>(outWidth) * outHeight * channels);
    const size_t stride = static_cast<size_t>(width) * channels;
    for (int y = 0; y < outHeight; ++y) {
        // Rows are taken in pairs: height 5 gives rows 0-1 and 2-3. The clamp acts when height is
        // 1, where both picks become row 0.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < outWidth; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const uint8_t* a = src + y0 * stride + static_cast<size_t>(x0) * channels;
            const uint8_t* b = src + y0 * stride + static_cast<size_t>(x1) * channels;
            const uint8_t* c = src + y1 * stride + static_cast<size_t>(x0) * channels;
            const uint8_t* d = src + y1 * stride + static_cast<size_t>(x1) * channels;
            uint8_t* out = dst.data() + (static_cast<size_t>(y) * outWidth + x) * channels;
            // Adding 2 rounds to nearest: 0, 0, 1, 1 gives (2 + 2) / 4 = 1 instead of 0.
            for (int k = 0; k < channels; ++k)
                out[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    return dst;
}

}  // namespace qv

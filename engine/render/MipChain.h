#pragma once
// Mip levels made on the CPU. A software GL driver builds glGenerateMipmap's levels by
// drawing, and the first such draw of a frame can cost tens of milliseconds; halving
// the pixels here costs well under one for the game's pictures.
#include <cstdint>
#include <vector>

namespace qv {

// The level below a width x height picture of `channels` bytes a pixel: each side halved
// (never below 1), each texel the mean of the 2x2 block above it (the last row or
// column repeated on odd sizes).
std::vector<uint8_t> HalveTexels(const uint8_t* src, int width, int height, int channels,
                                 int& outWidth, int& outHeight);

}  // namespace qv

#pragma once
// Account pictures: whatever a player uploads is decoded, checked and stored again as a
// 128 x 128 PNG of our own, so no uploaded byte is ever served back as it came.
#include <cstddef>
#include <string>

namespace qv::score {

inline constexpr size_t kPictureUploadMax = 256 * 1024;
inline constexpr int kPictureSide = 128;

// Error text, empty on success with `png` holding the stored picture.
std::string ReencodePicture(const std::string& upload, std::string& png);

}  // namespace qv::score

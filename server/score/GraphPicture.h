#pragma once
// Account pictures: whatever a player uploads is decoded, checked and stored again as a
// 128 x 128 PNG of our own, so no uploaded byte is ever served back as it came.
#include <cstddef>
#include <string>

namespace qv::score {

inline constexpr size_t kPictureUploadMax = 256 * 1024;
inline constexpr int kPictureSide = 128;

// The largest picture decoded: the game shows 128 x 128 and sends exactly that, so a side
// of 512 leaves room for other clients while one decode stays near 1 MiB.
inline constexpr int kDecodeSideMax = 512;

// Reads only the picture's header (a PNG's IHDR, a JPEG's frame header): error text when
// the picture is neither, declares a side past kDecodeSideMax or more than 8 bits a sample. Cheap,
// so it runs before every other check that may refuse the request.
std::string CheckPicture(const std::string& upload);

// Error text, empty on success with `png` holding the stored picture. Checks the header
// first; a few decodes run at once, so a burst of uploads cannot pile up memory.
// kPictureBusy when no decode came free in time: a refusal for load, not for the picture.
std::string ReencodePicture(const std::string& upload, std::string& png);
inline constexpr const char* kPictureBusy = "the server is busy with other pictures, try again";

}  // namespace qv::score

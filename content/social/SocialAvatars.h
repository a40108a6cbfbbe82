#pragma once
// The avatars a player may pick at the social log-in: painted here, 128 x 128.
#include <vector>

#include "engine/render/Image.h"

namespace qv::social {

inline constexpr int kAvatarCount = 6;
inline constexpr int kAvatarSide = 128;

Image AvatarImage(int index);
// Any picture scaled to 128 x 128 (each output pixel the mean of what it covers).
Image ToAvatarSize(const Image& picture);

}  // namespace qv::social

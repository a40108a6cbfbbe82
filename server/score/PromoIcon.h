#pragma once
// The promoted game's icon served by the change-link paths, drawn in code so the repository
// ships no picture it did not make.
#include <string>

namespace qv::score {

// PNG bytes of a size x size icon.
std::string MakePromoIconPng(int size = 256);

}  // namespace qv::score

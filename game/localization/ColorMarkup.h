#pragma once
// Inline colour markup of label texts: "<color=green>KEYS</color>".
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The colour tags of a text in order, opening and closing ones alike.
std::vector<std::string> ColorTagsOf(std::string_view text);

// True when every opening tag is well formed and closed, and no closing tag is spare.
bool ColorTagsBalanced(std::string_view text);

}  // namespace qv

#pragma once
// Text put into the server's HTML pages: every name and title a player sent is escaped.
#include <string>
#include <string_view>

namespace qv::score {

std::string HtmlEscape(std::string_view text);

}  // namespace qv::score

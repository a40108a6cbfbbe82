#pragma once
// The page a shared link opens: the game's title, the sharer's line and picture, and the
// way to the store, with the preview tags link previews read.
#include <string>

#include "server/score/GraphStore.h"
#include "server/score/HtmlText.h"

namespace qv::score {

std::string RenderSharePage(const SocialShare& share, const std::string& sharerName,
                            const std::string& pageUrl);

}  // namespace qv::score

#pragma once
// The page a shared link opens, with the preview tags link previews read. Everything on it is
// made by the server from the sharer's account: a title of the name and the best score, our
// own picture, and a link to our own store page.
#include <cstdint>
#include <optional>
#include <string>

namespace qv::score {

struct SharePageText {
    std::string sharerName;
    std::optional<int64_t> score;  // the sharer's stored best, none before the first
    std::string pageUrl, pictureUrl, playUrl;
};

std::string RenderSharePage(const SharePageText& page);

}  // namespace qv::score

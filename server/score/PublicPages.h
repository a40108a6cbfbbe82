#pragma once
// The boards and players' pages for browsers: plain HTML and one small stylesheet, the same
// rows the game's lists show, paged. Answers may be kept a few seconds by any cache.
#include <functional>
#include <string>
#include <vector>

#include "server/protocol/ListText.h"
#include "server/score/ScoreStore.h"

namespace qv::score {

class HttpRouter;

inline constexpr int kPageRows = 25;
inline constexpr int kPageCacheSeconds = 5;

struct PublicPageSource {
    // The board's top rows (up to the game's list limit); error text on failure.
    std::function<std::string(Board, const std::string& country,
                              std::vector<protocol::ListRow>& rows)>
        board;
    std::function<std::string(const std::string& name, std::vector<PlayerRecord>& players)> players;
};

// Page `page` (1-based) of a board. `country` is empty except for country boards.
std::string RenderBoardPage(Board board, const std::string& country,
                            const std::vector<protocol::ListRow>& rows, int page);
std::string RenderPlayerPage(const std::string& name, const std::vector<PlayerRecord>& players);
const std::string& PublicStyleSheet();
// "/players/" and the name with everything but unreserved characters percent-encoded.
std::string PlayerPath(const std::string& name);

// GET /, /style.css, /boards/world, /boards/country/XX, /boards/races (?page=N) and
// /players/NAME.
void AddPublicPages(HttpRouter& router, PublicPageSource source);

}  // namespace qv::score

#pragma once
// The privacy-policy page the game's settings dialog opens: what the game and this server
// keep about a player, in each of the game's eleven languages (?lang=EN, RU, ... VN).
#include <string>

namespace qv::score {

class HttpRouter;

// The page in the language with this short code; English for any other code.
std::string RenderPrivacyPolicy(const std::string& lang);

// GET /Others/PrivacyPolicy.html
void AddPrivacyPolicyPage(HttpRouter& router);

}  // namespace qv::score

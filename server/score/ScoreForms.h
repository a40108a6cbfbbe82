#pragma once
// Reading the forms the game posts to the score scripts. Each reader returns an error text
// for a refused form (shown to the sender as it stands) and an empty text on success.
#include <string>
#include <string_view>
#include <vector>

#include "server/protocol/Form.h"
#include "server/score/ScoreStore.h"

namespace qv::score {

inline constexpr size_t kIdUserMax = 128;
inline constexpr size_t kNameMax = 128;  // bytes, before cleaning
inline constexpr size_t kAvatarMax = 512;
inline constexpr int64_t kScoreLimit = 1'000'000'000;  // scores are below this
inline constexpr int64_t kRaceCountMax = 1000;         // per post

bool IsValidUtf8(std::string_view s);
// Visible ASCII only: no spaces, control characters or list separators.
bool IsPlainToken(std::string_view s);
bool IsWebAddress(std::string_view s);

std::string ReadTable(const protocol::Form& form, const char* expected);
// `avatarHosts`: the hosts an avatar address may name (see protocol::IsTrustedAvatar).
std::string ReadScorePost(const protocol::Form& form, const std::vector<std::string>& avatarHosts,
                          ScorePost& out);
// 1 or more; values above the list maximum are cut to it.
std::string ReadListLimit(const protocol::Form& form, int& limit);
// Two letters, made upper-case; "Null" gives an empty country.
std::string ReadCountry(const protocol::Form& form, std::string& country);

}  // namespace qv::score

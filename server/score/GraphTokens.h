#pragma once
// Secrets and names the social graph hands out: access tokens (kept only as their SHA-256),
// account ids, friend codes and share ids, all from the kernel's random source.
#include <string>
#include <string_view>

namespace qv::score {

std::string NewAccessToken();  // 64 lowercase hex digits
std::string HashToken(std::string_view token);
bool IsTokenShaped(std::string_view token);
std::string NewAccountId();  // 15 decimal digits, never starting with 0
bool IsAccountIdShaped(std::string_view id);
// 8 letters and digits without the ones that read alike (0/O, 1/I/L).
std::string NewFriendCode();
std::string NormalizeFriendCode(std::string_view typed);  // upper-case, spaces and '-' dropped
std::string NewShareId();                                 // 24 lowercase hex digits
bool IsShareIdShaped(std::string_view id);

}  // namespace qv::score

#pragma once
// Script names, table names and fixed answers of the score server, shared by the game's
// client and the server so both sides spell them the same way.

namespace qv::protocol {

inline constexpr char kPostScore[] = "PostScoreQV.php";
inline constexpr char kGetScore[] = "GetScoreQV.php";
inline constexpr char kGetScoreCountry[] = "GetScoreCountryQV.php";
inline constexpr char kGetDataMultiplayer[] = "GetDataMultiplayerQV.php";
inline constexpr char kGetMissions[] = "GetMissions.php";
inline constexpr char kGetChallenge[] = "GetChallenge.php";

// Change-link server paths.
inline constexpr char kChangeLink[] = "Others/ChangeLink.php";
inline constexpr char kStoreLinkQuery[] = "?index=0";
inline constexpr char kIconGame[] = "Others/Icons/IconVelmora.png";
// The settings dialog's privacy policy, in the language of "?lang=" and a short code.
inline constexpr char kPrivacyPolicy[] = "Others/PrivacyPolicy.html";

inline constexpr char kTableScores[] = "useQuorvane";
inline constexpr char kTableMissions[] = "MissionsOrvik";
inline constexpr char kTableChallenge[] = "ChallengeOrvik";

inline constexpr char kAnswerDone[] = "Done";
inline constexpr char kAnswerNoData[] = "null";
// Empty avatar, country or name on the wire.
inline constexpr char kNull[] = "Null";

inline constexpr int kListLimitMax = 100;

}  // namespace qv::protocol

#pragma once
// The catalogue of mission items and challenge letters: for each mission item an
// icon and a pickup model, for each letter A-Z a blocky gold model. Models are
// templates under holder, copied onto the track's mission and challenge tokens.
#include <vector>

#include "game/state/ListChallengeClass.h"
#include "game/state/ListMissionsClass.h"

namespace qv {

class Transform;
class World;

namespace art {

// Gem, soda can, trophy, gift, burger: the indices the daily missions name.
inline constexpr int kMissionItemCount = 5;

struct MissionTokens {
    std::vector<ListMissionsClass> missions;
    std::vector<ListChallengeClass> letters;
};

MissionTokens BuildMissionTokens(World& world, Transform* holder);

}  // namespace art
}  // namespace qv

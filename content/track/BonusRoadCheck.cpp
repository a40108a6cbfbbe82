#include "content/track/BonusRoadCheck.h"

#include <array>
#include <vector>

#include "content/track/BonusRoadBuilder.h"

namespace qv {

namespace {

// A hero this deep touches a piece a little before and after its middle is over it.
constexpr float kHeroDepth = 0.9f;

using Row = std::array<bool, 3>;  // a piece in lane -1, 0, 1

std::vector<Row> Rows(const TrackData& data, const SceneEntry& scene, std::string& error) {
    std::vector<Row> rows;
    for (const std::string& code : scene.codes) {
        const SegmentEntry* seg = data.FindSegment(code);
        if (!seg) {
            error = "code \"" + code + "\" is not a segment";
            return {};
        }
        const int count = BonusPieceCount(seg->length);
        const size_t first = rows.size();
        rows.resize(first + static_cast<size_t>(count), Row{true, true, true});
        for (const GapEntry& g : seg->gaps)
            rows[first + static_cast<size_t>(g.piece)][g.lane + 1] = false;
    }
    return rows;
}

}  // namespace

std::string CheckBonusRoads(const TrackData& data, float slowestSpeed) {
    const float grace = BonusMotion().Grace();
    if (kBonusPieceLength + kHeroDepth >= slowestSpeed * grace)
        return "bonus road: a piece " + std::to_string(kBonusPieceLength) +
               " long gives way under a hero running at " + std::to_string(slowestSpeed) +
               " units per second";
    for (size_t i = 0; i < data.scenes.size(); ++i) {
        const SceneEntry& scene = data.scenes[i];
        if (!scene.bonus) continue;
        const std::string where = "bonus scene " + std::to_string(i) + " (" + scene.name + ")";
        std::string error;
        const std::vector<Row> rows = Rows(data, scene, error);
        if (!error.empty()) return where + ": " + error;
        if (rows.size() < 2 || !rows[0][1] || !rows[1][1])
            return where +
                   ": the hero lands in the middle lane of its first two rows, which "
                   "need pieces there";
        // Lanes the hero can be in at each row; a lane change is made on a row where
        // the new lane has a piece too, so the hero never steps into a hole.
        Row reach{false, true, false};
        for (size_t r = 0; r + 1 < rows.size(); ++r) {
            Row next{false, false, false};
            for (int l = 0; l < 3; ++l) {
                if (!reach[static_cast<size_t>(l)]) continue;
                for (int to = l - 1; to <= l + 1; ++to) {
                    if (to < 0 || to > 2) continue;
                    const auto t = static_cast<size_t>(to);
                    if (rows[r + 1][t] && (to == l || rows[r][t])) next[t] = true;
                }
            }
            if (!next[0] && !next[1] && !next[2])
                return where + ": no way through at row " + std::to_string(r + 1) + " of pieces";
            reach = next;
        }
    }
    return "";
}

}  // namespace qv

#pragma once
// The track tables a level designer edits (assets/track/*.json): the looks of
// the scenes, the segment codes with their obstacles, coins and pickups, and
// the code sequence of every scene with the streaming tuning.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/hero/TypeItems.h"

namespace qv {

enum class ObstacleKind {
    barrierLow,     // jump over
    barrierHigh,    // roll under
    block,          // steer round
    trainStanding,  // deadly front, roof to run on
    trainMoving,    // drives towards the hero with horn and lights
    ramp,           // runs up onto a train roof
};

struct ObstacleEntry {
    ObstacleKind kind = ObstacleKind::barrierLow;
    int lane = 0;
    float z = 0;
    float length = 0;  // 0: the kind's own length
    float speedMove = 0;
    int percentShow = 100;
    int percentPlay = 100;
    int style = 0;  // colour scheme of trains and blocks
};

enum class CoinShape { line, arc };

struct CoinEntry {
    CoinShape shape = CoinShape::line;
    int lane = 0;
    float z = 0;  // first coin of a line, middle of an arc
    int count = 5;
    float spacing = 3;
    float y = 0;          // ground under the coins (a train roof: 5.6)
    float rise = 0;       // a line climbs this much from first to last coin (up a ramp)
    float height = 3.5f;  // top of an arc above y
};

struct ItemEntry {
    TypeItems type = TypeItems::key;
    int lane = 0;
    float z = 0;
    float y = 0;
    int percentShow = 100;
};

// What appears when an obstacle or item is not shown.
struct Alternative {
    enum class Kind { none, obstacle, item, coins } kind = Kind::none;
    ObstacleEntry obstacle;
    ItemEntry item;
    CoinEntry coins;
};

struct ObstaclePlacement {
    ObstacleEntry obstacle;
    Alternative other;
};

struct ItemPlacement {
    ItemEntry item;
    Alternative other;
};

struct WallEntry {
    bool left = true;
    float z = 0;
    float length = 10;
    bool supportSkis = false;
};

struct TunnelEntry {
    float z = 0;
    float length = 30;
};

// A missing piece of a bonus road: lane -1, 0 or 1, piece counted from the near end.
struct GapEntry {
    int lane = 0;
    int piece = 0;
};

struct SegmentEntry {
    std::string code;
    std::string look;
    float length = 40;
    bool supportMenu = true;
    int percentRan = 0;
    std::vector<std::string> variants;
    std::vector<ObstaclePlacement> obstacles;
    std::vector<ItemPlacement> items;
    std::vector<CoinEntry> coins;
    std::vector<WallEntry> walls;
    std::vector<TunnelEntry> tunnels;
    std::vector<GapEntry> gaps;  // bonus roads only
};

enum class GroundKind { street, rails, sky };
enum class SceneryKind { city, yard, sky };

struct LookEntry {
    std::string name;
    GroundKind ground = GroundKind::street;
    SceneryKind scenery = SceneryKind::city;
    bool night = false;
    // Named colours: ground, groundLine, side, curb, rail, sleeper, gravel, trunk,
    // leaves, lamp, light, fence, window, roof, barrier, barrierStripe.
    std::vector<std::pair<std::string, Color32>> colors;
    std::vector<Color32> buildings;
    std::vector<std::pair<Color32, Color32>> trains;  // body, stripe

    Color32 Get(const std::string& key) const;
};

struct SceneEntry {
    std::string name;
    bool bonus = false;
    std::vector<std::string> codes;
};

struct TrackTuning {
    float numEditSpeed = 0.75f;
    float pointBySpeed = 1.0f;
    float timeChangeSpeed = 3.0f;
    float stepSpeedMove = 0.001f;
    float destanShowMore = 15;
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4;
};

struct TrackData {
    std::vector<LookEntry> looks;
    std::vector<SegmentEntry> segments;
    std::vector<SceneEntry> scenes;
    TrackTuning tuning;

    const SegmentEntry* FindSegment(const std::string& code) const;
    const LookEntry* FindLook(const std::string& name) const;
    std::vector<int> NormalScenes() const;
    std::vector<int> BonusScenes() const;
};

// The colour keys every look must give.
const std::vector<std::string>& LookColorKeys();

// Where the shipped tables live.
std::string TrackAssetDir();

// Reads looks.json, segments.json and scenes.json from dir. On a fault, error
// names the file and the entry, and the result is false.
bool LoadTrackData(const std::string& dir, TrackData& out, std::string& error);

// Height of a train roof above the ground; ramps climb to it.
inline constexpr float kTrainRoof = 5.6f;
// Distance between lanes: lane -1, 0, 1 sit at x = -5, 0, +5.
inline constexpr float kLaneWidth = 5.0f;
// A bonus road is laid in pieces this long, one row of three per step.
inline constexpr float kBonusPieceLength = 8.0f;
inline int BonusPieceCount(float segmentLength) {
    return static_cast<int>(segmentLength / kBonusPieceLength + 0.5f);
}

}  // namespace qv

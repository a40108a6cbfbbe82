/*
 * Lays the bonus road as three lanes of separate floor pieces, each with its own collider, the
 * look's shared mesh and a BonusRoadDown that takes its timing from BonusMotion. CheckBonusRoads
 * reads that same motion, so it tests the road against the numbers the pieces are given here. A
 * gap in the segment data is simply a piece that is not created.
 */
#include "content/track/BonusRoadBuilder.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/hero/BonusRoadDown.h"

namespace qv {

namespace {

constexpr float kPieceWidth = kLaneWidth;

// Lanes run from -1 to 1 and pieces count from 0 at the segment's low-Z end, the numbering
// CheckBonusRoads also uses.
bool IsGap(const SegmentEntry& s, int lane, int piece) {
    return std::any_of(s.gaps.begin(), s.gaps.end(),
                       [&](const GapEntry& g) { return g.lane == lane && g.piece == piece; });
}

// A slab with a bright rim and a row of studs, slightly smaller than its
// collider so the seams between pieces show.
void PieceMesh(MeshBuilder& m, const LookEntry& look) {
    const Color32 road = look.Get("ground"), line = look.Get("groundLine");
    const float w = kPieceWidth - 0.25f, l = kBonusPieceLength - 0.3f;
    m.Box({0, -0.35f, 0}, {w, 0.7f, l}, road);
    m.Box({0, -1.0f, 0}, {w - 0.8f, 0.6f, l - 0.8f}, Shade(road, 0.55f));
    for (float x : {-w * 0.5f + 0.12f, w * 0.5f - 0.12f})
        m.Box({x, 0.02f, 0}, {0.2f, 0.06f, l}, line, true);
    for (float z = -l * 0.5f + 1.2f; z < l * 0.5f - 0.6f; z += 2.0f)
        m.Box({0, 0.015f, z}, {1.6f, 0.03f, 0.3f}, Shade(road, 1.18f));
}

}  // namespace

const BonusPieceMotion& BonusMotion() {
    // One shared instance with the struct's defaults, whose grace is 0.2 + 0.4 + 0.1 = 0.7
    // seconds.
    static const BonusPieceMotion motion;
    return motion;
}

void BuildBonusPieces(TrackBuild& b, GameObject* root, const SegmentEntry& s) {
    GameObject* holder = b.world.CreateObject("Pieces", &root->transform());
    const auto mesh =
        b.art.Shared("bonusPiece/" + b.look.name, [&](MeshBuilder& m) { PieceMesh(m, b.look); });
    const int terrain = Layers::NameToLayer("Kesh-Terrain");
    const BonusPieceMotion& motion = BonusMotion();
    const int count = BonusPieceCount(s.length);
    for (int lane = -1; lane <= 1; ++lane)
        for (int k = 0; k < count; ++k) {
            if (IsGap(s, lane, k)) continue;
            GameObject* piece = b.world.CreateObject("Piece", &holder->transform());
            piece->SetLayer(terrain);
            // The segment is centred on root, so the middle of piece 0 lies half a piece past
            // -length / 2.
            const float z = -s.length * 0.5f + (static_cast<float>(k) + 0.5f) * kBonusPieceLength;
            piece->transform().SetLocalPosition({lane * kLaneWidth, 0, z});
            auto* box = piece->AddComponent<BoxCollider>();
            // The box reaches from y = -1 to 0, which puts the running surface at the root's own
            // height.
            box->center = {0, -0.5f, 0};
            box->size = {kPieceWidth, 1.0f, kBonusPieceLength};
            b.art.Attach(piece, mesh);
            auto* down = piece->AddComponent<BonusRoadDown>();
            down->parentTran = piece;
            down->timeDownStart = motion.timeDownStart;
            down->speedDownStart = motion.speedDownStart;
            down->timeDownEnd = motion.timeDownEnd;
            down->speedDownEnd = motion.speedDownEnd;
            down->timeFall = motion.timeFall;
        }
}

}  // namespace qv

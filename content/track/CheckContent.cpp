/*
 * Loads the track content and puts it through a row of checks, stopping at the first failure with
 * its reason and a return of 1. The order is a template for each scene code, fairness of the
 * sequences, scene exits, then the bonus roads. The tallies gathered from the segment tables on
 * the way serve only the closing summary line, which is printed once the checks have passed.
 */
#include "content/track/CheckContent.h"

#include <string>

#include "content/track/BonusRoadCheck.h"
#include "content/track/PickupBuilder.h"
#include "content/track/SceneExits.h"
#include "content/track/TrackContent.h"
#include "content/track/TrackFairness.h"
#include "engine/core/World.h"
#include "game/state/Modules.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainInformation.h"

namespace qv {

int CheckContent(std::ostream& out) {
    World world;
    TrackContent track;
    std::string error;
    if (!LoadTrackContent(world, track, error)) {
        out << "content check failed:\n" << error << "\n";
        return 1;
    }
    const auto* pool = track.pool->GetComponent<CreatePoolTerrains>();
    size_t obstacles = 0, coins = 0, items = 0;
    for (const SegmentEntry& seg : track.data.segments) {
        obstacles += seg.obstacles.size() + seg.walls.size() + seg.tunnels.size();
        // One coin entry stands for c.count coins, so the count is added and not 1.
        for (const CoinEntry& c : seg.coins) coins += static_cast<size_t>(c.count);
        items += seg.items.size();
        // A placement can carry an alternative, which is tallied too, so the totals cover both
        // choices.
        auto count = [&](const Alternative& a) {
            if (a.kind == Alternative::Kind::obstacle) ++obstacles;
            if (a.kind == Alternative::Kind::coins) coins += static_cast<size_t>(a.coins.count);
            if (a.kind == Alternative::Kind::item) ++items;
        };
        for (const ObstaclePlacement& p : seg.obstacles) count(p.other);
        for (const ItemPlacement& p : seg.items) count(p.other);
    }
    size_t positions = 0;
    for (size_t i = 0; i < track.data.scenes.size(); ++i) {
        // A code used in several scenes counts once for each use, so positions can exceed the
        // number of segments.
        for (const std::string& code : track.data.scenes[i].codes) {
            const GameObject* tmpl = pool->FindTemplate(code);
            const auto* info = tmpl ? tmpl->GetComponent<TerrainInformation>() : nullptr;
            // A missing template leaves info null, so this one test covers no template, no
            // TerrainInformation and a length of zero or less.
            if (!info || info->lengthTerrain <= 0) {
                out << "content check failed:\nscene " << i << ": code \"" << code
                    << "\" has no segment template\n";
                return 1;
            }
            ++positions;
        }
    }
    const FairnessReport fair = CheckTrackFairness(track.data, FairnessFromGame());
    if (!fair.ok) {
        out << "content check failed:\nunfair track: " << fair.failure << "\n";
        return 1;
    }
    if (const std::string stuck = SceneWithoutExit(track.data); !stuck.empty()) {
        out << "content check failed:\n" << stuck << "\n";
        return 1;
    }
    // The slowest street is a run's start speed: a bonus road keeps the speed it was entered at.
    Modules::InitDefaults();
    // speedGame is read here, so InitDefaults has to run first. The product is the speed at which
    // a piece's grace time is tested.
    if (const std::string unfair =
            CheckBonusRoads(track.data, track.data.tuning.numEditSpeed * Modules::speedGame);
        !unfair.empty()) {
        out << "content check failed:\n" << unfair << "\n";
        return 1;
    }
    const size_t normal = track.data.NormalScenes().size(), bonus = track.data.BonusScenes().size();
    out << "track content: " << track.data.segments.size() << " segments, "
        << track.data.scenes.size() << " scenes (" << normal << " normal, " << bonus << " bonus, "
        << positions << " pooled), " << obstacles << " obstacles, " << coins << " coins, " << items
        << " pickups, " << track.art->meshCount() << " shared meshes, " << fair.sequences
        << " sequences proved passable\n";
    return 0;
}

}  // namespace qv

/*
 * Checks the track tables for scenes that would trap the player, scanning in table order and
 * stopping at the first one found.
 */
#include "content/track/SceneExits.h"

#include <algorithm>

namespace qv {
namespace {

bool CarriesBalloon(const SegmentEntry& seg) {
    // A balloon with a show chance of zero does not count, nor does one given as a placement's
    // alternate.
    return std::any_of(seg.items.begin(), seg.items.end(), [](const ItemPlacement& p) {
        return p.item.type == TypeItems::balloon && p.item.percentShow > 0;
    });
}

}  // namespace

std::string SceneWithoutExit(const TrackData& data) {
    for (const SceneEntry& scene : data.scenes) {
        if (scene.bonus) continue;
        const bool exit = std::any_of(scene.codes.begin(), scene.codes.end(), [&](const auto& c) {
            // A code with no matching segment counts as having no balloon.
            const SegmentEntry* seg = data.FindSegment(c);
            return seg && CarriesBalloon(*seg);
        });
        if (!exit) return "scene \"" + scene.name + "\" has no balloon: it can never be left";
    }
    return {};
}

}  // namespace qv

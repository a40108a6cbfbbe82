/*
 * Turns the track tables into live objects: the tables are loaded and checked against each other,
 * then one template per segment is built and appended to the pool's list. BeginTrackContent has to
 * succeed first; after it, BuildNextTemplate makes a single template per call, so a caller can
 * spread the work out, while LoadTrackContent runs both to the end. The steps share the counter
 * built, and templatesPending on the pool tells whether it has reached the last segment.
 * ApplyTrackTuning stands apart and copies the checked values into the streaming controller.
 */
#include "content/track/TrackContent.h"

#include <algorithm>

#include "content/track/SegmentBuilder.h"
#include "engine/core/World.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"

namespace qv {

namespace {

// Prefix for messages about one scene; i must be a valid index, so the scene 0 checks test for an
// empty list first.
std::string SceneName(const TrackData& data, size_t i) {
    return "scenes.json: scene " + std::to_string(i) + " \"" + data.scenes[i].name + "\"";
}

}  // namespace

// Gathers faults instead of stopping at the first, so each check has to cope with data that an
// earlier one has already reported.
std::string ValidateTrack(const TrackData& data) {
    std::vector<std::string> problems;
    const TrackTuning& t = data.tuning;
    const std::vector<int> normal = data.NormalScenes(), bonus = data.BonusScenes();
    if (normal.size() < 2)
        problems.push_back(
            "scenes.json: at least two normal scenes are needed (a new scene is drawn "
            "from the others)");
    if (bonus.empty()) problems.push_back("scenes.json: at least one bonus scene is needed");
    if (!data.scenes.empty() && data.scenes[0].bonus)
        problems.push_back(SceneName(data, 0) +
                           ": scene 0 starts every new player and must be normal");

    for (size_t i = 0; i < data.scenes.size(); ++i) {
        const SceneEntry& scene = data.scenes[i];
        const int n = static_cast<int>(scene.codes.size());
        // With the default rows of 4 and 4, a normal scene needs 5 codes and a bonus scene 6.
        const int need = scene.bonus ? t.maxShowTerrainBack + 2 : t.maxShowTerrainFront + 1;
        if (n < need)
            problems.push_back(SceneName(data, i) + ": " + std::to_string(n) +
                               " codes; the row needs at least " + std::to_string(need));
        for (int k = 0; k < n; ++k) {
            const std::string& code = scene.codes[static_cast<size_t>(k)];
            const SegmentEntry* seg = data.FindSegment(code);
            if (!seg) {
                problems.push_back(SceneName(data, i) + ": code \"" + code + "\" (position " +
                                   std::to_string(k) + ") has no segment in segments.json");
                // The checks below read through seg, so an unknown code must leave the loop body
                // here.
                continue;
            }
            if (seg->length <= 0)
                problems.push_back("segments.json: segment \"" + code + "\" has no length");
            // A variant is drawn from this scene's own pool, outside the row being built.
            for (const std::string& v : seg->variants) {
                if (!data.FindSegment(v)) {
                    problems.push_back("segments.json: segment \"" + code + "\" names variant \"" +
                                       v + "\", which is not a segment");
                    continue;
                }
                bool usable = false;
                // A place j counts when it lies before k or at least maxShowTerrainFront after it.
                // With 4 in front and k = 2, places 0, 1, 6 and later will do; 2 to 5 will not.
                for (int j = 0; j < n && !usable; ++j)
                    usable = scene.codes[static_cast<size_t>(j)] == v &&
                             (j < k || j >= k + t.maxShowTerrainFront);
                if (!usable)
                    problems.push_back(SceneName(data, i) + ": variant \"" + v + "\" of \"" + code +
                                       "\" (position " + std::to_string(k) +
                                       ") must also appear elsewhere in the scene, at least " +
                                       std::to_string(t.maxShowTerrainFront) + " places away");
            }
        }
    }
    // Both guards are needed because a missing scene or an empty code list was only recorded
    // above. An unknown first code gives null and is not reported a second time.
    if (!data.scenes.empty() && !data.scenes[0].codes.empty())
        if (const SegmentEntry* first = data.FindSegment(data.scenes[0].codes[0]);
            first && !first->supportMenu)
            problems.push_back(SceneName(data, 0) +
                               ": its first segment must be allowed behind the menu");

    std::string out;
    // 23 problems become 20 lines and "... and 3 more".
    const size_t shown = std::min<size_t>(problems.size(), 20);
    for (size_t i = 0; i < shown; ++i) out += (i ? "\n" : "") + problems[i];
    if (problems.size() > shown)
        out += "\n... and " + std::to_string(problems.size() - shown) + " more";
    return out;
}

// Loading and validation both come before the first CreateObject, so a failure leaves the world
// untouched. The tables read so far may still be in out.data then, but art, templates and pool are
// null.
bool BeginTrackContent(World& world, TrackContent& out, std::string& error,
                       const std::string& dir) {
    out = TrackContent();
    if (!LoadTrackData(dir, out.data, error)) return false;
    if (std::string fault = ValidateTrack(out.data); !fault.empty()) {
        error = fault;
        return false;
    }
    out.art = std::make_shared<TrackArt>();
    world.BeginBatch();
    out.templates = world.CreateObject("TrackTemplates");
    world.DontDestroyOnLoad(out.templates);
    out.pool = world.CreateObject("PoolTerrains");
    auto* pool = out.pool->AddComponent<CreatePoolTerrains>();
    // Entries keep the order of data.scenes, so a scene index means the same scene here and in the
    // lists ApplyTrackTuning hands over.
    for (const SceneEntry& scene : out.data.scenes)
        pool->listSceneTerrain.emplace_back(scene.codes);
    pool->templatesPending = !out.data.segments.empty();
    world.EndBatch();
    return true;
}

// Builds one template and tells whether more remain. With three segments the calls return true,
// true, false, and the third still builds one, so false does not mean that nothing was made.
bool BuildNextTemplate(World& world, TrackContent& track) {
    auto* pool = track.pool ? track.pool->GetComponent<CreatePoolTerrains>() : nullptr;
    if (!pool || !track.art || track.built >= track.data.segments.size()) return false;
    const SegmentEntry& seg = track.data.segments[track.built++];
    // FindLook is dereferenced without a test; this relies on ReadSegments having matched the look
    // names against looks.json.
    TrackBuild b{world, *track.art, *track.data.FindLook(seg.look), &track.templates->transform()};
    world.BeginBatch();
    pool->listTypeTerrain.emplace_back(BuildSegmentTemplate(b, &track.templates->transform(), seg));
    world.EndBatch();
    pool->templatesPending = track.built < track.data.segments.size();
    return pool->templatesPending;
}

bool LoadTrackContent(World& world, TrackContent& out, std::string& error, const std::string& dir,
                      AudioClipPtr horn) {
    if (!BeginTrackContent(world, out, error, dir)) return false;
    // The horn goes in between the two stages because the templates are built from art.
    out.art->horn = std::move(horn);
    while (BuildNextTemplate(world, out)) {
    }
    return true;
}

void ApplyTrackTuning(const TrackData& data, TerrainController& c) {
    const TrackTuning& t = data.tuning;
    c.numEditSpeed = t.numEditSpeed;
    c.pointBySpeed = t.pointBySpeed;
    c.timeChangeSpeed = t.timeChangeSpeed;
    c.stepSpeedMove = t.stepSpeedMove;
    c.destanShowMore = t.destanShowMore;
    // The current and the origin row sizes are set together, so both start from the table's value.
    c.maxShowTerrainFront = c.originMaxShowFront = t.maxShowTerrainFront;
    c.maxShowTerrainBack = c.originMaxShowBack = t.maxShowTerrainBack;
    c.listIndexScenesNormal = data.NormalScenes();
    c.listIndexScenesBonus = data.BonusScenes();
}

}  // namespace qv

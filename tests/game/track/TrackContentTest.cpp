// The shipped track tables: they load, build, teach, stream at the intended speed,
// and every fault in a table is reported with its file and entry.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "content/track/CheckContent.h"
#include "content/track/TrackContent.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/ChangeLightFence.h"
#include "game/hero/BarrierController.h"
#include "game/hero/BarrierInformation.h"
#include "game/hero/ItemInformation.h"
#include "game/state/Modules.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Tests on the real tables. SetUp loads the templates into a world, BuildPool makes the copies and
// MakeController adds the component that moves the street. A test that runs the street needs them
// in that order, followed by ResetTerrain.
class ShippedTrack : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::InitDefaults();
        // Comes after InitDefaults so that the defaults cannot replace it. Modules is static state
        // shared by the tests of one process, hence the reset before each of them.
        Modules::gameGuide = "NO";
        std::string error;
        ASSERT_TRUE(LoadTrackContent(world, content, error)) << error;
    }
    // CallStart only begins the filling. The world is stepped until runTime reaches totalObject,
    // so the caller gets a complete pool. Modules::poolTerrains is set first, which makes the pool
    // reachable through Modules while it is still filling.
    CreatePoolTerrains* BuildPool() {
        auto* pool = content.pool->GetComponent<CreatePoolTerrains>();
        Modules::poolTerrains = content.pool;
        pool->CallStart();
        while (pool->runTime < pool->totalObject) world.Step(world.time().fixedDeltaTime);
        return pool;
    }
    // Puts the controller on a tagged camera object and gives it the shipped tuning. The tuning
    // has to be applied before ResetTerrain or a step, otherwise the street would run on the
    // component's own defaults.
    TerrainController* MakeController() {
        GameObject* cam = world.CreateObject("MainCamera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        auto* track = cam->AddComponent<TerrainController>();
        ApplyTrackTuning(content.data, *track);
        return track;
    }
    // Declared before content, so it is destroyed after it: content.pool refers to an object that
    // lives in this world.
    World world;
    TrackContent content;
};

TEST_F(ShippedTrack, CheckContentPassesWithASummaryLine) {
    std::ostringstream out;
    EXPECT_EQ(CheckContent(out), 0) << out.str();
    EXPECT_NE(out.str().find("segments"), std::string::npos);
    EXPECT_NE(out.str().find("obstacles"), std::string::npos);
    EXPECT_NE(out.str().find("coins"), std::string::npos);
    // Exactly one newline means one summary line and nothing else printed beside it.
    const std::string text = out.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

TEST_F(ShippedTrack, FirstFourSegmentsTeachLeftRightUpDown) {
    const SceneEntry& scene = content.data.scenes[0];
    // The lane the hero must take after each lesson, starting in the middle lane.
    auto lanes = [&](int k, ObstacleKind kind) {
        // Collects the lanes that hold an obstacle of this kind; the way out is what is missing
        // from the set. Lanes run from -1 on the left to 1 on the right, so {0, 1} leaves only -1
        // free, and {-1, 1} then leaves only the middle. A kind found in all three lanes has to be
        // jumped or rolled under.
        std::set<int> out;
        for (const ObstaclePlacement& p : content.data.FindSegment(scene.codes[k])->obstacles)
            if (p.obstacle.kind == kind) out.insert(p.obstacle.lane);
        return out;
    };
    EXPECT_EQ(lanes(0, ObstacleKind::block), (std::set<int>{0, 1}));            // go left
    EXPECT_EQ(lanes(1, ObstacleKind::block), (std::set<int>{-1, 1}));           // go right
    EXPECT_EQ(lanes(2, ObstacleKind::barrierLow), (std::set<int>{-1, 0, 1}));   // jump
    EXPECT_EQ(lanes(3, ObstacleKind::barrierHigh), (std::set<int>{-1, 0, 1}));  // roll
    // The first lesson stands beyond the stretch kept clear at the start of a run.
    const ObstaclePlacement& first = content.data.FindSegment(scene.codes[0])->obstacles[0];
    // z is the middle of the obstacle, so half the length is taken off to get its near edge. An
    // obstacle 8 long at z 30 begins at 26, and it is the 26 that must lie beyond rangeTakeOff.
    EXPECT_GT(first.obstacle.z - first.obstacle.length * 0.5f, Modules::rangeTakeOff);
}

TEST_F(ShippedTrack, ObstaclesAreWiredTheWayClearsAndContactsExpectThem) {
    const int barrierLayer = Layers::NameToLayer("Kesh-Barrier");
    int trains = 0, tunnels = 0;
    // Walks the templates, not pooled copies, so a wiring mistake is reported once under the name
    // of its template.
    for (const auto& ref : content.pool->GetComponent<CreatePoolTerrains>()->listTypeTerrain) {
        const GameObject* tmpl = ref;
        std::vector<BarrierInformation*> infos;
        tmpl->GetComponentsInChildren(infos, true);
        for (BarrierInformation* info : infos) {
            GameObject* parent = info->parentBarrier;
            ASSERT_TRUE(parent) << tmpl->name();
            // An obstacle marked neverDestroy is exempt, because a clear does not switch it off.
            // For the others the parent must carry the BarrierController, or only a part would
            // vanish.
            EXPECT_TRUE(info->neverDestroy || parent->GetComponent<BarrierController>())
                << tmpl->name() << ": a clear must switch off a whole obstacle";
            EXPECT_EQ(info->gameObject()->layer(), barrierLayer);
            EXPECT_TRUE(info->GetComponent<BoxCollider>());
        }
        std::vector<BarrierController*> barriers;
        tmpl->GetComponentsInChildren(barriers, true);
        for (BarrierController* b : barriers)
            if (b->speedMove < 0) {
                ++trains;
                EXPECT_TRUE(b->listLights) << tmpl->name();
            }
        if (Transform* statics = tmpl->transform().Find("Statics"))
            if (Transform* tunnel = statics->Find("Tunnel")) {
                ++tunnels;
                EXPECT_NE(tunnel->Find("TunnelRoof")->gameObject()->layer(), Layers::Default());
                std::vector<ItemInformation*> items;
                tmpl->GetComponentsInChildren(items, true);
                int markers = 0;
                // Each comparison adds 0 or 1, so start and end markers are counted together and a
                // tunnel must come to two.
                for (ItemInformation* i : items)
                    markers += i->typeItem == TypeItems::startTunner ||
                               i->typeItem == TypeItems::endTunner;
                EXPECT_EQ(markers, 2) << tmpl->name();
            }
    }
    // Lower bounds on the counts keep the checks above from passing just because no train or
    // tunnel was found.
    EXPECT_GT(trains, 5);
    EXPECT_GT(tunnels, 3);
}

TEST_F(ShippedTrack, EveryCitySegmentCopyStandsItsOwnTrafficLight) {
    // The templates only mark the spot; each pooled copy puts up its own light.
    for (const auto& ref : content.pool->GetComponent<CreatePoolTerrains>()->listTypeTerrain)
        if (Transform* spot = ref->transform().Find("TwoSide/TrafficLightSpot")) {
            EXPECT_TRUE(spot->children().empty()) << ref->name();
        }
    BuildPool();
    // A set of addresses: had two copies shared one light, it would be inserted once and the set
    // would end up smaller than the number of spots.
    std::set<const ChangeLightFence*> lamps;
    int spots = 0;
    for (Transform* copy : content.pool->transform().children()) {
        Transform* spot = copy->Find("TwoSide/TrafficLightSpot");
        // Segments without such a spot are skipped; the count after the loop makes sure that
        // enough of them have one.
        if (!spot) continue;
        ++spots;
        ASSERT_EQ(spot->children().size(), 1u) << copy->gameObject()->name();
        std::vector<ChangeLightFence*> found;
        spot->gameObject()->GetComponentsInChildren(found, true);
        ASSERT_EQ(found.size(), 1u);
        lamps.insert(found[0]);
    }
    EXPECT_GT(spots, 3);
    EXPECT_EQ(lamps.size(), static_cast<size_t>(spots));
}

// A spread reset handles a limited number of children a frame. The test turns the two phases of
// the reset into one rising count and checks how far it moves in each step.
TEST_F(ShippedTrack, SpreadResetOfAPlacedSegmentStaysWithinItsBudget) {
    CreatePoolTerrains* pool = BuildPool();
    Modules::statusGame = StatusGame::play;
    // The busiest segment of all, placed far ahead with the spread reset.
    TerrainInformation* seg = nullptr;
    for (const ListUseTerrain& scene : pool->listUseTerrain)
        for (const auto& s : scene.listTerrain)
            if (!seg || s->listDisplays.size() + s->listInsteads.size() >
                            seg->listDisplays.size() + seg->listInsteads.size())
                seg = s;
    // Guards the test itself: with few children the reset could end in a single frame and prove
    // nothing about spreading.
    ASSERT_GT(seg->listDisplays.size(), 30u);
    seg->transform().SetPosition({0, 0, 150});
    seg->gameObject()->SetActive(true);
    seg->Restart(true);
    const int alternates = static_cast<int>(seg->listInsteads.size());
    // Phase 0 goes through the alternates and the next phase through the displays, with runReset
    // starting again. The offsets join them into one scale: with 3 alternates and 40 displays the
    // second phase begins at 4 and a finished reset counts as 45. The finished case is tested
    // first, since runReset no longer tells the progress then.
    auto progress = [&] {
        if (!seg->startReset) return alternates + 2 + static_cast<int>(seg->listDisplays.size());
        return seg->typeReset == 0 ? seg->runReset : alternates + 1 + seg->runReset;
    };
    int frames = 0, last = progress();
    // The limit of 100 frames makes a reset that never ends fail below instead of hanging the
    // test.
    while (seg->startReset && frames < 100) {
        world.Step(1.0f / 60);
        ++frames;
        EXPECT_LE(progress() - last, seg->handelPerTime);
        last = progress();
    }
    EXPECT_FALSE(seg->startReset);
    // More than one frame shows that the work really was spread.
    EXPECT_GT(frames, 1);
}

TEST_F(ShippedTrack, StreetRunsAtRunnerSpeedAndAMinuteScoresAFewHundred) {
    const TrackTuning& t = content.data.tuning;
    // 0.78 is the speed at the start of a run. Both lines accept a numEditSpeed of about 25 to
    // 26.3; 25.6, for example, gives 19.97 and 38.4 units a second.
    EXPECT_NEAR(t.numEditSpeed * 0.78f, 20.0f, 0.5f);
    EXPECT_NEAR(t.numEditSpeed * 1.5f, 38.5f, 1.0f);

    BuildPool();
    TerrainController* track = MakeController();
    track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    // The hero stays and the street comes towards him, so z falls and the distance run is the old
    // z minus the new one. Sixty steps of 1/60 make one second, in which the first segment must
    // still be at the front of the list.
    const float z0 = track->listShowTerrain[0]->transform().position().z;
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
    EXPECT_NEAR(z0 - track->listShowTerrain[0]->transform().position().z, 20.0f, 1.0f);
    // 59 more seconds complete the minute. By then the speed must have risen above its start
    // value, and four segments must still be on show although the street has moved on many times
    // its first position.
    for (int i = 0; i < 59 * 60; ++i) world.Step(1.0f / 60);
    EXPECT_GT(Modules::scorePlayer, 250);
    EXPECT_LT(Modules::scorePlayer, 500);
    EXPECT_GT(Modules::speedGame, 0.78f);
    EXPECT_EQ(track->listShowTerrain.size(), 4u);
}

// Copies the shipped tables to a scratch directory where a test may spoil one.
class BrokenTrack : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this buffer, so it has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/qv-track-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        for (const char* f : {"looks.json", "segments.json", "scenes.json"})
            fs::copy_file(TrackAssetDir() + "/" + f, dir_ + "/" + f);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Both streams are temporaries that close at the end of their statement. The file is therefore
    // read completely before it is truncated for writing, and flushed before Load opens it.
    void Edit(const std::string& file, const std::function<void(json&)>& change) {
        json doc;
        std::ifstream(dir_ + "/" + file) >> doc;
        change(doc);
        std::ofstream(dir_ + "/" + file) << doc.dump(1);
    }
    // Expects the load to fail and returns its message. The world must stay empty: a refused table
    // may not leave half of its objects behind.
    std::string Load() {
        World world;
        TrackContent content;
        std::string error;
        EXPECT_FALSE(LoadTrackContent(world, content, error, dir_));
        EXPECT_EQ(world.objectCount(), 0u);
        return error;
    }
    std::string dir_;
};

TEST_F(BrokenTrack, EveryFaultNamesItsFileAndEntry) {
    struct Case {
        const char* file;
        std::function<void(json&)> change;
        const char* expected;
    };
    // Returns a reference into the document, so the change lands in what Edit writes back. A code
    // that is no longer in the table throws, rather than letting a case run without its fault.
    auto segment = [](json& d, const char* code) -> json& {
        for (json& s : d["segments"])
            if (s["code"] == code) return s;
        throw std::runtime_error("no segment");
    };
    // Each expected text is only a part of the message. Positions count from zero: spoiling
    // codes[3] is reported as position 3.
    const Case cases[] = {
        {"segments.json", [&](json& d) { segment(d, "C03")["obstacles"][0]["kind"] = "traim"; },
         "segments.json: segment \"C03\", obstacle 0: \"kind\" is \"traim\""},
        {"segments.json", [&](json& d) { segment(d, "C01")["coins"][0]["lane"] = 2; },
         "segment \"C01\", coins 0: \"lane\" is 2, outside -1 to 1"},
        {"segments.json", [&](json& d) { segment(d, "R02")["lenght"] = 10; },
         "segment \"R02\": unknown entry \"lenght\""},
        {"segments.json", [&](json& d) { segment(d, "E01")["obstacles"][0]["z"] = 400; },
         "segment \"E01\", obstacle 0: \"z\" is 400"},
        {"segments.json", [&](json& d) { segment(d, "E02")["code"] = "E0;2"; },
         "must not contain \";\""},
        {"segments.json", [&](json& d) { segment(d, "C12")["items"][0]["type"] = "coin"; },
         "segment \"C12\", item 0: items of type \"coin\""},
        {"segments.json", [&](json& d) { segment(d, "C05")["variants"] = {"C06"}; },
         "variant \"C06\" of \"C05\" (position 8) must also appear elsewhere"},
        {"looks.json", [](json& d) { d["looks"][1]["colors"]["rail"] = "grey"; },
         "looks.json: look \"railYard\", colors: \"rail\" is \"grey\", not a colour"},
        {"scenes.json", [](json& d) { d["scenes"][1]["codes"][3] = "ZZ9"; },
         "scene 1 \"Rail yard\": code \"ZZ9\" (position 3) has no segment"},
        {"scenes.json",
         [](json& d) {
             // With both of these turned into bonus scenes, fewer than two normal ones are left.
             d["scenes"][1]["kind"] = "bonus";
             d["scenes"][2]["kind"] = "bonus";
         },
         "at least two normal scenes"},
        {"scenes.json", [](json& d) { d["tuning"].erase("numEditSpeed"); },
         "scenes.json: tuning: \"numEditSpeed\" is missing"},
    };
    for (const Case& c : cases) {
        // Every case starts from a new copy of the shipped tables, so the fault of one case cannot
        // hide that of the next.
        SetUp();
        Edit(c.file, c.change);
        const std::string error = Load();
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "wanted: " << c.expected << "\ngot: " << error;
        TearDown();
    }
}

TEST_F(BrokenTrack, UnreadableFilesAreReportedByPath) {
    std::ofstream(dir_ + "/scenes.json") << "{ \"scenes\": [ ";
    EXPECT_NE(Load().find(dir_ + "/scenes.json: not valid JSON"), std::string::npos);
    // scenes.json is still broken here, yet the message must name looks.json: the missing file is
    // reported ahead of the later one.
    fs::remove(dir_ + "/looks.json");
    EXPECT_NE(Load().find(dir_ + "/looks.json: cannot open"), std::string::npos);
}

}  // namespace
}  // namespace qv

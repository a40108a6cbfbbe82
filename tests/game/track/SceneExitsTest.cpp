#include "content/track/SceneExits.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Every normal scene must hold a balloon somewhere on its street: once the only one sat in
// the second scene, and no player ever left the first.
TEST(SceneExits, NamesTheFirstNormalSceneThatCannotBeLeft) {
    auto seg = [](const std::string& code, int balloonPercent) {
        SegmentEntry s;
        s.code = code;
        if (balloonPercent >= 0) {
            ItemPlacement p;
            p.item.type = TypeItems::balloon;
            p.item.percentShow = balloonPercent;
            s.items.push_back(p);
        }
        return s;
    };
    auto scene = [](const std::string& name, bool bonus, std::vector<std::string> codes) {
        SceneEntry s;
        s.name = name;
        s.bonus = bonus;
        s.codes = std::move(codes);
        return s;
    };
    TrackData d;
    d.segments = {seg("A", -1), seg("B", 50), seg("C", 0), seg("D", -1)};
    d.scenes = {scene("Day", false, {"A", "B"}), scene("Sky", true, {"D"}),
                scene("Night", false, {"C", "D"})};
    EXPECT_EQ(SceneWithoutExit(d), "scene \"Night\" has no balloon: it can never be left");
    d.scenes[2].codes.push_back("B");
    EXPECT_EQ(SceneWithoutExit(d), "");
}

}  // namespace
}  // namespace qv

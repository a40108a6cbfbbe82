/*
 * Reads the three JSON tables into TrackData and checks the entries on the way. LoadTrackData runs
 * the readers in a fixed order, looks, segments, scenes, because segments are matched against the
 * looks already stored. Each reader wraps a node in a TrackJson, takes its fields with defaults
 * and ranges, and calls CheckUnread after the last field. Faults collect in one problems list
 * shared by the nested readers, so one run can report several from the same file. Links from
 * scenes and variants to segments are not resolved here but in ValidateTrack.
 */
#include "content/track/TrackData.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "content/track/TrackJson.h"

namespace qv {

using json = nlohmann::json;

namespace {

// The position in this table becomes the TypeItems value through a cast in Item, so the order must
// follow the enum: "key" at index 1 has to be the enumerator with value 1. Item spells out the
// twenty indices, so a new name has to be added there too.
const char* const kItemNames[] = {"coin",         "key",        "sneaker",     "magnet",
                                  "jetpack",      "trampoline", "xpoint",      "hoverboard",
                                  "scoreBooster", "headStart",  "mysteryBox",  "hoverbike",
                                  "balloon",      "missions",   "challenge",   "nextGate",
                                  "roadBonus",    "boxBonus",   "startTunner", "endTunner"};

// Kinds a designer may place by hand; markers come with their builders.
bool PlaceableItem(TypeItems t) {
    // The default accepts, so a new kind can be placed by hand unless it is listed above it.
    switch (t) {
        case TypeItems::coin:
        case TypeItems::nextGate:
        case TypeItems::startTunner:
        case TypeItems::endTunner:
            return false;
        default:
            return true;
    }
}

// Result of reading one file; doc may be used only when error is empty.
struct FileRead {
    json doc;
    std::string error;
};

// Turns both a failed open and bad syntax into a message that starts with the path, so the caller
// has one error string to test and no parse exception to handle.
FileRead ReadJsonFile(const std::string& path) {
    FileRead r;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.error = path + ": cannot open (" + std::strerror(errno) + ")";
        return r;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        r.doc = json::parse(text.str());
    } catch (const json::parse_error& e) {
        r.error = path + ": not valid JSON: " + e.what();
    }
    return r;
}

// Reads the entries that sit along one segment. Their z is measured from the segment's middle, so
// the limit is half its length: a segment of 40 accepts -20 to 20. A reader is therefore made per
// segment, and the problems list it refers to must outlive it.
class SegmentReader {
public:
    SegmentReader(float halfLength, std::vector<std::string>& problems)
        : half_(halfLength), problems_(problems) {}

    ObstacleEntry Obstacle(TrackJson& j) {
        ObstacleEntry o;
        // The index of the chosen word is cast to ObstacleKind, so the words must stay in the
        // order of the enumerators; "block" is 2 in both.
        o.kind = static_cast<ObstacleKind>(j.Choice(
            "kind", {"barrierLow", "barrierHigh", "block", "trainStanding", "trainMoving", "ramp"},
            0, true));
        o.lane = j.Integer("lane", 0, -1, 1, true);
        o.z = j.Number("z", 0, -half_, half_, true);
        o.length = j.Number("length", 0, 0, 200);
        // The default depends on kind, which must be read first. A moving train without a speed
        // gets -0.25 and passes the check below; other kinds get 0.
        o.speedMove =
            j.Number("speedMove", o.kind == ObstacleKind::trainMoving ? -0.25f : 0, -2, 2);
        o.percentShow = j.Integer("percentShow", 100, 0, 100);
        o.percentPlay = j.Integer("percentPlay", 100, 0, 100);
        o.style = j.Integer("style", 0, 0, 99);
        // The range above lets 0 and positive speeds through, so a moving train with 0.5 is caught
        // here.
        if (o.kind == ObstacleKind::trainMoving && o.speedMove >= 0)
            j.Fail("a moving train needs a negative \"speedMove\" (it drives towards the hero)");
        return o;
    }

    // Reads the fields of both shapes whichever is chosen, so a line may carry "height" and an arc
    // "rise" without complaint.
    CoinEntry Coins(TrackJson& j) {
        CoinEntry c;
        c.shape = static_cast<CoinShape>(j.Choice("shape", {"line", "arc"}, 0, true));
        c.lane = j.Integer("lane", 0, -1, 1, true);
        c.z = j.Number("z", 0, -half_, half_, true);
        c.count = j.Integer("count", 5, 1, 40);
        c.spacing = j.Number("spacing", 3, 0.5f, 20);
        c.y = j.Number("y", 0, 0, 40);
        c.rise = j.Number("rise", 0, -20, 20);
        c.height = j.Number("height", 3.5f, 0, 20);
        return c;
    }

    ItemEntry Item(TrackJson& j) {
        ItemEntry it;
        // The fallback is 1, "key", which may be placed by hand; 0 would be "coin", which
        // PlaceableItem refuses.
        const int type = j.Choice(
            "type",
            {kItemNames[0],  kItemNames[1],  kItemNames[2],  kItemNames[3],  kItemNames[4],
             kItemNames[5],  kItemNames[6],  kItemNames[7],  kItemNames[8],  kItemNames[9],
             kItemNames[10], kItemNames[11], kItemNames[12], kItemNames[13], kItemNames[14],
             kItemNames[15], kItemNames[16], kItemNames[17], kItemNames[18], kItemNames[19]},
            1, true);
        it.type = static_cast<TypeItems>(type);
        if (!PlaceableItem(it.type))
            j.Fail(std::string("items of type \"") + kItemNames[type] +
                   "\" are not placed by hand (coins go under \"coins\", tunnel markers come "
                   "with \"tunnels\")");
        it.lane = j.Integer("lane", 0, -1, 1, true);
        it.z = j.Number("z", 0, -half_, half_, true);
        it.y = j.Number("y", 0, 0, 40);
        it.percentShow = j.Integer("percentShow", 100, 0, 100);
        return it;
    }

    // Reads the optional "other" of an obstacle or item. Without one the kind stays none. The
    // owner's CheckUnread must come after this call, since the key is taken from the owner. The
    // entry inside goes through the same Obstacle, Item and Coins readers, which do not look for a
    // further "other", so alternatives cannot be nested.
    Alternative Other(TrackJson& owner) {
        Alternative a;
        const json* node = owner.Object("other");
        if (!node) return a;
        TrackJson j(*node, owner.where() + ", other", problems_);
        // The three keys are tried even after a match, so that an entry with both "item" and
        // "coins" counts 2 and an empty one 0; both fail the test for exactly one.
        int found = 0;
        if (const json* o = j.Object("obstacle")) {
            TrackJson oj(*o, j.where() + " obstacle", problems_);
            a.kind = Alternative::Kind::obstacle;
            a.obstacle = Obstacle(oj);
            oj.CheckUnread();
            ++found;
        }
        if (const json* o = j.Object("item")) {
            TrackJson oj(*o, j.where() + " item", problems_);
            a.kind = Alternative::Kind::item;
            a.item = Item(oj);
            oj.CheckUnread();
            ++found;
        }
        if (const json* o = j.Object("coins")) {
            TrackJson oj(*o, j.where() + " coins", problems_);
            a.kind = Alternative::Kind::coins;
            a.coins = Coins(oj);
            oj.CheckUnread();
            ++found;
        }
        if (found != 1) j.Fail("must hold exactly one of \"obstacle\", \"item\" or \"coins\"");
        j.CheckUnread();
        return a;
    }

private:
    float half_;
    std::vector<std::string>& problems_;
};

// Fills out.looks, which ReadSegments searches afterwards.
void ReadLooks(const json& doc, const std::string& file, TrackData& out,
               std::vector<std::string>& problems) {
    TrackJson top(doc, file, problems);
    const json& looks = top.Array("looks");
    top.CheckUnread();
    if (looks.empty()) top.Fail("\"looks\" must list at least one look");
    std::set<std::string> names;
    for (size_t i = 0; i < looks.size(); ++i) {
        std::string where = file + ": look " + std::to_string(i);
        // Messages use the index until a name is known. The type tests must come first, because
        // indexing a non-object or getting a string from another type throws, and that is not
        // caught here.
        if (looks[i].is_object() && looks[i].contains("name") && looks[i]["name"].is_string())
            where = file + ": look \"" + looks[i]["name"].get<std::string>() + "\"";
        TrackJson j(looks[i], where, problems);
        LookEntry look;
        look.name = j.String("name", "", true);
        // insert reports false in second when the name was seen before. Empty names are left out
        // so that two unnamed looks are not also called duplicates.
        if (!look.name.empty() && !names.insert(look.name).second) j.Fail("the name is used twice");
        look.ground =
            static_cast<GroundKind>(j.Choice("ground", {"street", "rails", "sky"}, 0, true));
        look.scenery =
            static_cast<SceneryKind>(j.Choice("scenery", {"city", "yard", "sky"}, 0, true));
        look.night = j.Bool("night", false);
        if (const json* colors = j.Object("colors")) {
            TrackJson cj(*colors, j.where() + ", colors", problems);
            // Asks for every key of LookColorKeys, so a key added there becomes one that each look
            // has to give.
            for (const std::string& key : LookColorKeys())
                look.colors.emplace_back(key, cj.Colour(key.c_str()));
            cj.CheckUnread();
        } else {
            j.Fail("\"colors\" is missing");
        }
        for (const std::string& text : j.Strings("buildings")) {
            Color32 c;
            if (!TrackJson::ParseColour(text, c))
                j.Fail("building colour \"" + text + "\" is not a colour");
            // A colour that fails to parse still adds an entry, so a list with one bad colour is
            // not also reported as empty.
            look.buildings.push_back(c);
        }
        if (look.buildings.empty()) j.Fail("\"buildings\" must list at least one colour");
        const json& trains = j.Array("trains");
        for (const json& pair : trains) {
            Color32 body, stripe;
            // The order matters: array and size are tested before the elements are touched, and
            // each element's type before it is read as a string.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                !pair[1].is_string() || !TrackJson::ParseColour(pair[0].get<std::string>(), body) ||
                !TrackJson::ParseColour(pair[1].get<std::string>(), stripe)) {
                j.Fail("train colours " + pair.dump() + " must be [\"#body\", \"#stripe\"]");
                continue;
            }
            look.trains.emplace_back(body, stripe);
        }
        if (look.trains.empty()) j.Fail("\"trains\" must list at least one colour pair");
        j.CheckUnread();
        out.looks.push_back(std::move(look));
    }
}

// Needs out.looks to be filled already, and appends to out.segments in file order, the order in
// which templates are built later.
void ReadSegments(const json& doc, const std::string& file, TrackData& out,
                  std::vector<std::string>& problems) {
    TrackJson top(doc, file, problems);
    const json& segments = top.Array("segments");
    top.CheckUnread();
    if (segments.empty()) top.Fail("\"segments\" must list at least one segment");
    std::set<std::string> codes;
    for (size_t i = 0; i < segments.size(); ++i) {
        std::string where = file + ": segment " + std::to_string(i);
        if (segments[i].is_object() && segments[i].contains("code") &&
            segments[i]["code"].is_string())
            where = file + ": segment \"" + segments[i]["code"].get<std::string>() + "\"";
        TrackJson j(segments[i], where, problems);
        SegmentEntry s;
        s.code = j.String("code", "", true);
        if (s.code.find(';') != std::string::npos) j.Fail("a code must not contain \";\"");
        if (!s.code.empty() && !codes.insert(s.code).second) j.Fail("the code is used twice");
        s.look = j.String("look", "", true);
        // An empty name skips the lookup, so it does not produce a message about an unknown look.
        if (!s.look.empty() && !out.FindLook(s.look))
            j.Fail("look \"" + s.look + "\" is not in looks.json");
        s.length = j.Number("length", 40, 1, 500, true);
        s.supportMenu = j.Bool("supportMenu", true);
        s.percentRan = j.Integer("percentRan", 0, 0, 100);
        s.variants = j.Strings("variants");
        // Whether a variant exists cannot be decided here, because it may be listed further down
        // the file; ValidateTrack checks that once all segments are read.
        for (const std::string& v : s.variants)
            if (v == s.code) j.Fail("lists itself as a variant");
        // A chance needs something to draw from. The reverse, variants with a chance of 0, is
        // accepted.
        if (s.percentRan > 0 && s.variants.empty())
            j.Fail("\"percentRan\" is set but there are no variants");

        // Has to follow the reading of length, which sets the z limits.
        SegmentReader reader(s.length * 0.5f, problems);
        const json& obstacles = j.Array("obstacles");
        for (size_t k = 0; k < obstacles.size(); ++k) {
            TrackJson oj(obstacles[k], where + ", obstacle " + std::to_string(k), problems);
            ObstaclePlacement p;
            p.obstacle = reader.Obstacle(oj);
            // Takes "other" from the same node as the obstacle, so it must run before that node's
            // CheckUnread.
            p.other = reader.Other(oj);
            oj.CheckUnread();
            s.obstacles.push_back(p);
        }
        const json& items = j.Array("items");
        for (size_t k = 0; k < items.size(); ++k) {
            TrackJson ij(items[k], where + ", item " + std::to_string(k), problems);
            ItemPlacement p;
            p.item = reader.Item(ij);
            p.other = reader.Other(ij);
            ij.CheckUnread();
            s.items.push_back(p);
        }
        const json& coins = j.Array("coins");
        for (size_t k = 0; k < coins.size(); ++k) {
            TrackJson cj(coins[k], where + ", coins " + std::to_string(k), problems);
            s.coins.push_back(reader.Coins(cj));
            cj.CheckUnread();
        }
        const json& walls = j.Array("walls");
        for (size_t k = 0; k < walls.size(); ++k) {
            TrackJson wj(walls[k], where + ", wall " + std::to_string(k), problems);
            WallEntry w;
            // "left" is choice 0, so the comparison yields true for the left side.
            w.left = wj.Choice("side", {"left", "right"}, 0, true) == 0;
            w.z = wj.Number("z", 0, -s.length * 0.5f, s.length * 0.5f, true);
            w.length = wj.Number("length", 10, 1, s.length, true);
            w.supportSkis = wj.Bool("supportSkis", false);
            wj.CheckUnread();
            s.walls.push_back(w);
        }
        const json& tunnels = j.Array("tunnels");
        for (size_t k = 0; k < tunnels.size(); ++k) {
            TrackJson tj(tunnels[k], where + ", tunnel " + std::to_string(k), problems);
            TunnelEntry t;
            t.z = tj.Number("z", 0, -s.length * 0.5f, s.length * 0.5f, true);
            t.length = tj.Number("length", 30, 4, s.length, true);
            // z is the middle, so both ends are tested, with 0.01 to spare for float rounding. In
            // a segment of 40, a tunnel of 30 at z 5 ends at 20 and passes; at z 6 it ends at 21
            // and fails.
            if (t.z - t.length * 0.5f < -s.length * 0.5f - 0.01f ||
                t.z + t.length * 0.5f > s.length * 0.5f + 0.01f)
                tj.Fail("reaches beyond the segment");
            tj.CheckUnread();
            s.tunnels.push_back(t);
        }
        const json& gaps = j.Array("gaps");
        for (size_t k = 0; k < gaps.size(); ++k) {
            TrackJson gj(gaps[k], where + ", gap " + std::to_string(k), problems);
            GapEntry g;
            g.lane = gj.Integer("lane", 0, -1, 1, true);
            // The highest piece follows from the segment length: 40 / 8 gives 5 pieces, so 0 to 4
            // are accepted.
            g.piece = gj.Integer("piece", 0, 0, BonusPieceCount(s.length) - 1, true);
            gj.CheckUnread();
            s.gaps.push_back(g);
        }
        j.CheckUnread();
        out.segments.push_back(std::move(s));
    }
}

// Reads the tuning and the scene list. Codes are stored as they stand; ValidateTrack matches them
// with the segments.
void ReadScenes(const json& doc, const std::string& file, TrackData& out,
                std::vector<std::string>& problems) {
    TrackJson top(doc, file, problems);
    if (const json* tuning = top.Object("tuning")) {
        TrackJson t(*tuning, file + ": tuning", problems);
        // The values already in out.tuning, the struct's defaults, serve as fallbacks. Of these
        // fields only destanShowMore is not marked as required, so it can be left out and stays at
        // 15.
        TrackTuning& k = out.tuning;
        k.numEditSpeed = t.Number("numEditSpeed", k.numEditSpeed, 0.01f, 1000, true);
        k.pointBySpeed = t.Number("pointBySpeed", k.pointBySpeed, 0, 1000, true);
        k.timeChangeSpeed = t.Number("timeChangeSpeed", k.timeChangeSpeed, 0.05f, 600, true);
        k.stepSpeedMove = t.Number("stepSpeedMove", k.stepSpeedMove, 0, 1, true);
        k.destanShowMore = t.Number("destanShowMore", k.destanShowMore, 0, 500);
        k.maxShowTerrainFront =
            t.Integer("maxShowTerrainFront", k.maxShowTerrainFront, 1, 20, true);
        k.maxShowTerrainBack = t.Integer("maxShowTerrainBack", k.maxShowTerrainBack, 1, 20, true);
        t.CheckUnread();
    } else {
        top.Fail("\"tuning\" is missing");
    }
    // Unlike looks and segments, this list has no check for being empty; ValidateTrack sets the
    // minimum of two normal scenes and one bonus scene.
    const json& scenes = top.Array("scenes");
    top.CheckUnread();
    for (size_t i = 0; i < scenes.size(); ++i) {
        std::string where = file + ": scene " + std::to_string(i);
        if (scenes[i].is_object() && scenes[i].contains("name") && scenes[i]["name"].is_string())
            where += " \"" + scenes[i]["name"].get<std::string>() + "\"";
        TrackJson j(scenes[i], where, problems);
        SceneEntry s;
        s.name = j.String("name", "", true);
        s.bonus = j.Choice("kind", {"normal", "bonus"}, 0, true) == 1;
        s.codes = j.Strings("codes");
        if (s.codes.empty()) j.Fail("\"codes\" must list the segment codes of the scene");
        j.CheckUnread();
        out.scenes.push_back(std::move(s));
    }
}

}  // namespace

// The list is built on the first call and the same one is returned from then on, so the reference
// stays good.
const std::vector<std::string>& LookColorKeys() {
    static const std::vector<std::string> keys{
        "ground", "groundLine", "side",  "curb",  "rail",   "sleeper", "gravel",  "trunk",
        "leaves", "lamp",       "light", "fence", "window", "roof",    "barrier", "barrierStripe"};
    return keys;
}

Color32 LookEntry::Get(const std::string& key) const {
    for (const auto& [k, c] : colors)
        if (k == key) return c;
    // An unknown key gives opaque magenta rather than an error, so a mistyped key shows up as a
    // colour.
    return Color32(255, 0, 255, 255);
}

// Exact match by linear search, null when there is none. The pointer leads into the segments
// vector and goes stale once that vector grows or is replaced.
const SegmentEntry* TrackData::FindSegment(const std::string& code) const {
    for (const SegmentEntry& s : segments)
        if (s.code == code) return &s;
    return nullptr;
}

// Works like FindSegment, with the same limit on how long the pointer holds. ReadSegments uses it
// while out.looks is already complete.
const LookEntry* TrackData::FindLook(const std::string& name) const {
    for (const LookEntry& l : looks)
        if (l.name == name) return &l;
    return nullptr;
}

// Returns positions in scenes, not a count within the kind: normal, bonus, normal gives 0 and 2
// here, and 1 from BonusScenes.
std::vector<int> TrackData::NormalScenes() const {
    std::vector<int> out;
    for (size_t i = 0; i < scenes.size(); ++i)
        if (!scenes[i].bonus) out.push_back(static_cast<int>(i));
    return out;
}

std::vector<int> TrackData::BonusScenes() const {
    std::vector<int> out;
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].bonus) out.push_back(static_cast<int>(i));
    return out;
}

std::string TrackAssetDir() {
#ifdef QV_ASSET_DIR
    return std::string(QV_ASSET_DIR) + "/track";
#else
    // A relative path, so without QV_ASSET_DIR the tables are looked for under the working
    // directory.
    return "assets/track";
#endif
}

// Clears out first, then runs the readers until one reports a fault. After false, out may hold the
// entries read up to that point and must not be used as a track.
bool LoadTrackData(const std::string& dir, TrackData& out, std::string& error) {
    out = TrackData();
    std::vector<std::string> problems;
    struct Step {
        const char* name;
        void (*read)(const json&, const std::string&, TrackData&, std::vector<std::string>&);
    };
    // The order is part of the contract: ReadSegments looks names up in what ReadLooks stored.
    for (const Step& step : {Step{"looks.json", ReadLooks}, Step{"segments.json", ReadSegments},
                             Step{"scenes.json", ReadScenes}}) {
        const std::string path = dir + "/" + step.name;
        FileRead file = ReadJsonFile(path);
        // A file that cannot be opened or parsed ends the load at once with its single message;
        // faults inside the tables are collected and joined below.
        if (!file.error.empty()) {
            error = file.error;
            return false;
        }
        step.read(file.doc, path, out, problems);
        if (!problems.empty()) break;  // later files refer to earlier ones
    }
    if (problems.empty()) return true;
    error.clear();
    // Lists at most 20 problems, then the number left over, in the same form as ValidateTrack.
    const size_t shown = std::min<size_t>(problems.size(), 20);
    for (size_t i = 0; i < shown; ++i) error += (i ? "\n" : "") + problems[i];
    if (problems.size() > shown)
        error += "\n... and " + std::to_string(problems.size() - shown) + " more";
    return false;
}

}  // namespace qv

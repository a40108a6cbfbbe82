/*
 * Assembles one segment of track as a template: a root with a TerrainInformation, and under it
 * separate holders for ground, decoration, static walls, obstacles and items, coins, and the
 * alternates of both. The holders are created first and recorded in the TerrainInformation, then
 * filled from the entry's lists. Alternates are built switched off and linked from the object they
 * replace, so both versions exist in the template and a choice needs only switching. Positions are
 * local to the segment, with z = 0 at its middle.
 */
#include "content/track/SegmentBuilder.h"

#include "content/track/BonusRoadBuilder.h"
#include "content/track/PickupBuilder.h"
#include "content/track/SceneryBuilder.h"
#include "content/track/TrafficLight.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/hero/BarrierController.h"
#include "game/hero/BarrierInformation.h"
#include "game/hero/ItemInformation.h"
#include "game/track/TerrainInformation.h"

namespace qv {

namespace {

GameObject* Holder(TrackBuild& b, const char* name, GameObject* root) {
    return b.world.CreateObject(name, &root->transform());
}

struct Holders {
    GameObject* insteads;
    GameObject* coinInsteads;
};

// Builds the stand-in of a hidden obstacle or item; alternates start switched off.
GameObject* BuildAlternative(TrackBuild& b, const Holders& h, const Alternative& a) {
    switch (a.kind) {
        case Alternative::Kind::none:
            // The callers test for null and then leave objectOther as it is.
            return nullptr;
        case Alternative::Kind::obstacle: {
            GameObject* o = BuildObstacle(b, &h.insteads->transform(), a.obstacle);
            o->SetActive(false);
            return o;
        }
        case Alternative::Kind::item: {
            GameObject* o = BuildItem(b, &h.insteads->transform(), a.item);
            o->SetActive(false);
            return o;
        }
        case Alternative::Kind::coins: {
            GameObject* group = BuildCoins(b, &h.coinInsteads->transform(), a.coins);
            // Here the coins are switched off one by one while their group stays on, unlike
            // obstacles and items, which are switched off at the root. Whoever shows them has to
            // turn on the coins themselves.
            for (Transform* coin : group->transform().children())
                coin->gameObject()->SetActive(false);
            return group;
        }
    }
    return nullptr;
}

// The street's edges, beyond the outer lanes: a hero steering out of an outer
// lane is knocked back by them, and tall enough for one on a train roof too.
void BuildEdgeWalls(TrackBuild& b, GameObject* statics, float length) {
    for (float side : {-1.0f, 1.0f}) {
        GameObject* edge =
            b.world.CreateObject(side < 0 ? "EdgeLeft" : "EdgeRight", &statics->transform());
        edge->SetLayer(Layers::NameToLayer("Kesh-Barrier"));
        // Centred half a unit outside the ground and 1 wide, so the inner face lies exactly on the
        // ground's edge at 9. The box stands from 0 to 16.
        edge->transform().SetLocalPosition({side * (kGroundHalfWidth + 0.5f), 0, 0});
        auto* box = edge->AddComponent<BoxCollider>();
        box->center = {0, 8.0f, 0};
        box->size = {1.0f, 16.0f, length};
        auto* info = edge->AddComponent<BarrierInformation>();
        info->parentBarrier = edge;
        info->isWallLeft = side < 0;
        info->isWallRight = side > 0;
        info->neverDestroy = true;
    }
}

}  // namespace

GameObject* BuildSegmentTemplate(TrackBuild& b, Transform* holder, const SegmentEntry& s) {
    GameObject* root = b.world.CreateTemplate("Segment " + s.code, holder);
    auto* info = root->AddComponent<TerrainInformation>();
    info->codeTerrain = s.code;
    info->lengthTerrain = s.length;
    info->listTerrainRan = s.variants;
    info->percentRan = s.percentRan;
    info->supportMenu = s.supportMenu;

    GameObject* ground = Holder(b, "Ground", root);
    ground->SetLayer(Layers::NameToLayer("Kesh-Terrain"));
    b.art.Attach(ground, GroundMesh(b.art, b.look, s.length));
    // A sky segment gets neither this floor collider nor edge walls, so what carries the hero
    // there has to come from the pieces.
    if (b.look.ground == GroundKind::sky) {
        // A bonus road is nothing but its loose pieces.
        BuildBonusPieces(b, root, s);
    } else {
        auto* floor = ground->AddComponent<BoxCollider>();
        // Centre -0.5 and height 1 put the top at y = 0, the level of the visible ground.
        floor->center = {0, -0.5f, 0};
        floor->size = {kGroundHalfWidth * 2, 1.0f, s.length};
    }

    GameObject* twoSide = Holder(b, "TwoSide", root);
    MeshBuilder scenery;
    BuildScenery(scenery, s, b.look);
    if (!scenery.empty()) b.art.Attach(twoSide, scenery.Build("scenery/" + s.code));
    info->objectTwoSide = twoSide;
    if (b.look.scenery == SceneryKind::city)
        BuildTrafficLight(b, &twoSide->transform(), s.length * 0.5f - 6);

    GameObject* statics = Holder(b, "Statics", root);
    for (const WallEntry& w : s.walls) BuildWall(b, &statics->transform(), w);
    for (const TunnelEntry& t : s.tunnels) BuildTunnel(b, &statics->transform(), t);
    if (b.look.ground != GroundKind::sky) BuildEdgeWalls(b, statics, s.length);

    GameObject* displays = Holder(b, "Displays", root);
    GameObject* insteads = Holder(b, "Insteads", root);
    GameObject* coins = Holder(b, "Coins", root);
    GameObject* coinInsteads = Holder(b, "CoinsInstead", root);
    info->containDisplays = displays;
    info->containInsteads = insteads;
    info->coinDisplays = coins;
    info->coinInsteads = coinInsteads;
    // Must come after both holders are created and before the loops below, since BuildAlternative
    // parents the alternates to them.
    const Holders h{insteads, coinInsteads};

    for (const ObstaclePlacement& p : s.obstacles) {
        GameObject* o = BuildObstacle(b, &displays->transform(), p.obstacle);
        // The link is set on the shown object and points to its alternate, not the other way
        // round. It relies on the obstacle's root carrying a BarrierController.
        if (GameObject* other = BuildAlternative(b, h, p.other))
            o->GetComponent<BarrierController>()->objectOther = other;
    }
    for (const ItemPlacement& p : s.items) {
        GameObject* o = BuildItem(b, &displays->transform(), p.item);
        if (GameObject* other = BuildAlternative(b, h, p.other))
            o->GetComponent<ItemInformation>()->objectOther = other;
    }
    // The tunnel's body went under Statics above; its two triggers go with the displays. A tunnel
    // at z = 5 with length 20 gets its entry at -5 and its exit at 15.
    for (const TunnelEntry& t : s.tunnels) {
        BuildTunnelMarker(b, &displays->transform(), TypeItems::startTunner, t.z - t.length * 0.5f);
        BuildTunnelMarker(b, &displays->transform(), TypeItems::endTunner, t.z + t.length * 0.5f);
    }
    for (const CoinEntry& c : s.coins) BuildCoins(b, &coins->transform(), c);
    return root;
}

}  // namespace qv

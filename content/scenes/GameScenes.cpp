#include "content/scenes/GameScenes.h"

#include "content/scenes/GameContent.h"
#include "content/scenes/LoadingScene.h"
#include "content/scenes/MainGameScene.h"
#include "content/scenes/PoolOthers.h"
#include "content/track/TrackContent.h"
#include "content/ui/ShopCatalogue.h"
#include "engine/core/World.h"
#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"
#include "game/track/CreatePoolTerrains.h"

namespace qv {

namespace {

AudioClipPtr Sound(const GameContent& content, const std::string& name) {
    auto it = content.sounds.find(name);
    return it == content.sounds.end() ? nullptr : it->second;
}

// Starting straight in a later scene: the pools are made now, as the loading
// scene would have made them, so the track is there from the first frame.
void BuildPoolsNow(const GameContent& content) {
    Modules::poolTerrains = content.poolTerrains.get();
    Modules::poolOthers = content.poolOthers.get();
    GameObject* pool = content.poolTerrains;
    auto* builder = pool ? pool->GetComponent<CreatePoolTerrains>() : nullptr;
    if (!builder) return;
    builder->CallStart();
    // One segment a step; the bound only guards against a pool that cannot finish.
    for (int steps = builder->totalObject + 1; steps > 0 && builder->GetPercent() < 1; --steps)
        builder->FixedUpdate();
}

}  // namespace

void RegisterGameScenes() {
    World::RegisterScene(kLoadingScene, BuildLoadingScene);
    World::RegisterScene(kMainGameScene, BuildMainGameScene);
}

std::string StartGame(World& world, FontLibrary* fonts, const std::string& firstScene) {
    const std::string scene = firstScene.empty() ? kLoadingScene : firstScene;
    if (!World::HasScene(scene)) return "no scene named \"" + scene + "\"";
    if (std::string error =
            AllLanguages::Load(AllLanguages::DefaultAssetDir(), Modules::coinBonusInvite);
        !error.empty())
        return "text catalogue: " + error;

    ResetGameContent();
    GameContent& content = CurrentGameContent();
    content.fonts = fonts;
    content.sounds = BuildSoundBank();
    TrackContent track;
    std::string error;
    if (!LoadTrackContent(world, track, error, TrackAssetDir(), Sound(content, "audioHorn")))
        return "track: " + error;
    if (std::string shop = LoadCurrentShopCatalogue(); !shop.empty()) return "shop: " + shop;
    content.hasTrack = true;
    content.track = std::move(track.data);
    content.poolTerrains = track.pool;
    content.poolOthers = BuildPoolOthers(world);

    if (scene != kLoadingScene) BuildPoolsNow(content);
    world.LoadScene(scene);
    return {};
}

}  // namespace qv

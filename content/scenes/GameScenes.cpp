#include "content/scenes/GameScenes.h"

#include "content/scenes/GameContent.h"
#include "content/scenes/LaunchWork.h"
#include "content/scenes/LoadingScene.h"
#include "content/scenes/MainGameScene.h"
#include "content/scenes/PoolOthers.h"
#include "content/track/TrackContent.h"
#include "content/ui/ShopCatalogue.h"
#include "engine/core/World.h"
#include "engine/render/RichText.h"
#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"
#include "game/track/CreatePoolTerrains.h"

namespace qv {

namespace {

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
    World::RegisterStagedScene(kMainGameScene, MainGameSceneSteps);
}

std::string StartGame(World& world, FontLibrary* fonts, const std::string& firstScene) {
    const std::string scene = firstScene.empty() ? kLoadingScene : firstScene;
    if (!World::HasScene(scene)) return "no scene named \"" + scene + "\"";
    if (std::string error =
            AllLanguages::Load(AllLanguages::DefaultAssetDir(), Modules::coinBonusInvite);
        !error.empty())
        return "text catalogue: " + error;

    // The texts' highlighted words sit on navy cards: the usual dark green reads at 2.5:1 there.
    RichText::SetNamedColor("green", kHighlightGreen);

    // A synthesis the caller started ahead (or a bank it made) is kept.
    GameContent& content = CurrentGameContent();
    SoundBank sounds = std::move(content.sounds);
    std::future<SoundBank> pending = std::move(content.soundsPending);
    ResetGameContent();
    content.fonts = fonts;
    content.sounds = std::move(sounds);
    content.soundsPending = std::move(pending);
    if (content.sounds.empty() && !content.soundsPending.valid()) content.SynthesizeSoundsAhead();

    TrackContent track;
    std::string error;
    if (!BeginTrackContent(world, track, error, TrackAssetDir())) return "track: " + error;
    if (std::string shop = LoadCurrentShopCatalogue(); !shop.empty()) return "shop: " + shop;
    content.hasTrack = true;
    content.track = track.data;
    content.poolTerrains = track.pool;
    const bool loading = scene == kLoadingScene;
    content.poolOthers = BuildPoolOthers(world, !loading);
    if (loading) {
        // Behind the bar: the templates and the items wait for the sounds.
        GameObject* holder = world.CreateObject("LaunchWork");
        world.DontDestroyOnLoad(holder);
        auto* work = holder->AddComponent<LaunchWork>();
        work->track = std::move(track);
        work->poolOthers = content.poolOthers.get();
    } else {
        track.art->horn = content.Sound("audioHorn");
        while (BuildNextTemplate(world, track)) {
        }
        BuildPoolsNow(content);
    }
    world.LoadScene(scene);
    return {};
}

}  // namespace qv

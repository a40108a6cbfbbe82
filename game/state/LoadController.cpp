/*
 * Drives loading as a chain of timed calls: CallStart leads to CallRun, which waits for the
 * templates and starts the builder, then CheckProgress repeats until the pool is full and hands
 * over to NextScene. Invoke finds these methods by the names registered in RegisterMethods, so a
 * renamed method needs its strings changed too.
 */
#include "game/state/LoadController.h"

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/effects/RunEffectPanel.h"
#include "game/state/Modules.h"
#include "game/track/CreatePoolTerrains.h"

namespace qv {

namespace {
constexpr float kPollSeconds = 0.02f;
constexpr float kStartDelay = 1.0f;
constexpr float kCloseSeconds = 1.2f;
}  // namespace

// The pools are published before the delay, so Modules can reach them while they are still being
// built.
void LoadController::CallStart() {
    Modules::poolTerrains = poolTerrains.get();
    Modules::poolOthers = poolOthers.get();
    Invoke("CallRun", kStartDelay);
}

void LoadController::CallRun() {
    GameObject* pool = poolTerrains;
    auto* builder = pool ? pool->GetComponent<CreatePoolTerrains>() : nullptr;
    // The launch may still be making the pool's templates behind the bar.
    if (builder && builder->templatesPending) {
        // Calls itself again instead of blocking, so frames keep running while the templates are
        // made.
        Invoke("CallRun", kPollSeconds);
        return;
    }
    if (builder) builder->CallStart();
    Invoke("CheckProgress", kPollSeconds);
}

float LoadController::Progress() const {
    // Without a pool there is nothing to wait for: the game still starts, with no track.
    const GameObject* pool = poolTerrains;
    const auto* builder = pool ? pool->GetComponent<CreatePoolTerrains>() : nullptr;
    return builder ? builder->GetPercent() : 1.0f;
}

void LoadController::CheckProgress() {
    const float fill = Progress();
    if (UIImage* bar = imgProgress) {
        bar->fillAmount = fill;
        bar->color = Color::Lerp(colorStart, colorEnd, fill);
    }
    if (fill >= 1) {
        if (GameObject* panel = effectPanel) {
            panel->SetActive(true);
            if (auto* effect = panel->GetComponent<RunEffectPanel>()) effect->CallClose();
        }
        nextScene_ = world().LoadSceneAsync(nameSceneLoad);
        // Holds the loaded scene back until NextScene allows it, which gives the closing
        // transition its 1.2 seconds.
        nextScene_->allowSceneActivation = false;
        Invoke("NextScene", kCloseSeconds);
    } else {
        Invoke("CheckProgress", kPollSeconds);
    }
}

void LoadController::NextScene() {
    // Drops calls still waiting. Without a scene already loading, NextScene starts one itself.
    CancelInvoke();
    if (nextScene_)
        nextScene_->allowSceneActivation = true;
    else
        world().LoadSceneAsync(nameSceneLoad);
}

}  // namespace qv

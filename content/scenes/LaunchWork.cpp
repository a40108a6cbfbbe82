/*
 * Spreads the launch's remaining building over frames: Update waits for the sounds or the
 * deadline, fills the item pool once, then makes track templates within each frame's budget.
 */
#include "content/scenes/LaunchWork.h"

#include <chrono>

#include "content/pickups/SkyItems.h"
#include "content/scenes/GameContent.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace qv {

void LaunchWork::Start() {
    started_ = Time::unscaledTime();
}

void LaunchWork::Update() {
    GameContent& content = CurrentGameContent();
    const bool overdue = Time::unscaledTime() - started_ >= finishBy;
    if (!overdue && !content.SoundsReady()) return;
    const auto start = std::chrono::steady_clock::now();
    if (!itemsBuilt_) {
        itemsBuilt_ = true;
        if (track.art) track.art->horn = content.Sound("audioHorn");
        if (GameObject* pool = poolOthers) BuildSkyItems(world(), pool, content.Sounds());
    }
    const auto budget = std::chrono::duration<float, std::milli>(budgetMs);
    // The clock is read only after a call, so even a slow frame makes progress; once overdue, the
    // loop runs to its end.
    while (BuildNextTemplate(world(), track))
        if (!overdue && std::chrono::steady_clock::now() - start >= budget) return;
    world().Destroy(gameObject());
}

}  // namespace qv

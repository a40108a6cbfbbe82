/*
 * Counts the launch, then loads the saved values into Modules, all within Awake so that later
 * Start calls find them.
 */
#include "game/state/LoadDataGame.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/state/Modules.h"

namespace qv {

void LoadDataGame::Awake() {
    Application::setSleepTimeout(Application::kSystemSetting);
    Time::setTimeScale(1);

    Modules::totalUseGame = PlayerPrefs::GetInt("SaveTotalUseGame", 0);
    // Tested before the count is raised; afterwards it is at least 1.
    if (Modules::totalUseGame == 0) {
        // First launch: the free keys and boards count down from now.
        Modules::SaveNewDateTime("GetSkis");
        Modules::SaveNewDateTime("GetKey");
    }
    // The count stops at the limit: 1000 becomes 1001 and is cut back to 1000.
    Modules::totalUseGame = std::min(Modules::totalUseGame + 1, kMaxUseGame);
    PlayerPrefs::SetInt("SaveTotalUseGame", Modules::totalUseGame);
    PlayerPrefs::Save();

    Modules::LoadDataSave();
    Modules::listResources = listResources.get();
}

}  // namespace qv

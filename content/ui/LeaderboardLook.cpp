/*
 * Dresses the leaderboard widgets from what they currently show. The row and tab looks run in
 * LateUpdate, after the Update calls that may fill texts or switch boards, and work everything out
 * again each frame, so they keep no state of their own. The two graphic effects run on unscaled
 * time and depend on neither.
 */
#include "content/ui/LeaderboardLook.h"

#include <cmath>
#include <string>

#include "content/ui/LeaderboardArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/state/Modules.h"

namespace qv {

void LeaderboardRowLook::LateUpdate() {
    const int rank = index ? Modules::IntParseFast(index->text) : 0;
    const board::Palette& c = board::Colors();
    if (medal) {
        const bool top = rank >= 1 && rank <= 3;
        medal->gameObject()->SetActive(top);
        if (top) medal->color = rank == 1 ? c.gold : rank == 2 ? c.silver : c.bronze;
        if (index) index->color = top ? Color::white() : c.rowText;
    }
    if (mine) {
        const bool own = name && score && name->text == Modules::fbName &&
                         score->text == std::to_string(Mathf::RoundToInt(Modules::totalScore));
        mine->gameObject()->SetActive(own);
    }
    // The cutout takes the row's colour, so square pictures read as round; on
    // the player's own row that is the background seen through its highlight.
    if (cutout && background) {
        Color shown = background->color;
        if (mine && mine->gameObject()->activeSelf()) {
            const Color tint = mine->color;
            // Blends by the highlight's alpha but keeps the row's own: at tint.a = 0.25 the cutout
            // is three quarters row colour.
            shown = Color::Lerp(shown, {tint.r, tint.g, tint.b, shown.a}, tint.a);
        }
        cutout->color = shown;
    }
}

void LeaderboardTabsLook::LateUpdate() {
    for (const Tab& tab : tabs) {
        if (!tab.button) continue;
        const bool on = tab.board && tab.board->activeSelf();
        tab.button->color = on ? active : idle;
    }
}

void PulseGraphic::Update() {
    const float t = Time::unscaledTime() * 6.2831853f / (period > 0 ? period : 1);
    // Swings between 0 and 1 once per period: with the defaults, alpha runs from 0.35 to 1 and
    // size from 1 to 1.06 together.
    const float wave = 0.5f + 0.5f * std::sin(t);
    if (auto* g = GetComponent<Graphic>()) g->color.a = minAlpha + (1 - minAlpha) * wave;
    const float s = 1 + scale * wave;
    transform().SetLocalScale({s, s, 1});
}

void SpinGraphic::Update() {
    transform().Rotate({0, 0, degreesPerSecond * Time::unscaledDeltaTime()});
}

}  // namespace qv

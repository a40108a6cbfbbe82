#pragma once
// Scene pieces that dress the leaderboard screens from what the pages write
// into them: medals for the top three rows and the player's own row, the lit
// tab, and a softly pulsing prompt.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class Text;
class UIImage;

class LeaderboardRowLook : public Component {
    QV_COMPONENT(LeaderboardRowLook)
public:
    Ref<Text> index, name, score;
    Ref<UIImage> background, medal, mine, cutout;
    template <class V>
    void Reflect(V& v) {
        v("index", index)("name", name)("score", score)("background", background)("medal", medal)(
            "mine", mine)("cutout", cutout);
    }
    void LateUpdate() override;
};

class LeaderboardTabsLook : public Component {
    QV_COMPONENT(LeaderboardTabsLook)
public:
    struct Tab {
        Ref<UIImage> button;
        Ref<GameObject> board;
        template <class V>
        void Reflect(V& v) {
            v("button", button)("board", board);
        }
    };
    std::vector<Tab> tabs;
    Color idle{0.22f, 0.27f, 0.58f, 1};
    Color active{1.00f, 0.74f, 0.15f, 1};
    template <class V>
    void Reflect(V& v) {
        v("tabs", tabs)("idle", idle)("active", active);
    }
    void LateUpdate() override;
};

class PulseGraphic : public Component {
    QV_COMPONENT(PulseGraphic)
public:
    float period = 1.2f;
    float minAlpha = 0.35f;
    float scale = 0.06f;  // how much it swells at the top of a pulse
    template <class V>
    void Reflect(V& v) {
        v("period", period)("minAlpha", minAlpha)("scale", scale);
    }
    void Update() override;
};

class SpinGraphic : public Component {
    QV_COMPONENT(SpinGraphic)
public:
    float degreesPerSecond = 12;
    template <class V>
    void Reflect(V& v) {
        v("degreesPerSecond", degreesPerSecond);
    }
    void Update() override;
};

}  // namespace qv

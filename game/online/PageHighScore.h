#pragma once
// The new-best page after a run that beat the best score: the score counts
// up while the character runs in; a tap leads on to the mystery box or the
// leaderboard page.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class Text;

class PageHighScore : public Component {
    QV_COMPONENT(PageHighScore)
public:
    Ref<Text> textHighScore;  // carries an EffectUpScore
    Ref<Text> textTitleHighScore, textTapToContinue;
    Vector3 pointBeginHero{3, 0, 6};
    Vector3 pointShowHero{0, 0, 6};
    Vector3 angleBeginHero{0, 200, 0};
    float speedMove = 3;
    Ref<GameObject> myHero;

    template <class V>
    void Reflect(V& v) {
        v("textHighScore", textHighScore)("textTitleHighScore", textTitleHighScore)(
            "textTapToContinue", textTapToContinue)("pointBeginHero", pointBeginHero)(
            "pointShowHero", pointShowHero)("angleBeginHero", angleBeginHero)(
            "speedMove", speedMove)("myHero", myHero);
    }
    static void RegisterMethods(MethodRegistry<PageHighScore>& r);

    void CallStart();
    void Update() override;
    void TapToContinue();
    void MovePageOver();
    void ChangeAllLanguage();
};

}  // namespace qv

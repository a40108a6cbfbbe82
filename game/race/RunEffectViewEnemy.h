#pragma once
// The race panel: the opponent's avatar and live picture during the race, the
// big result when the race ends, the milestone bonus of a win, and the way to
// the result screen once the result animation has played.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qv {

class Text;
class UIImage;

// What a counted win pays: the coins, the milestone count after it and the
// number of wins the title names (0: no milestone).
struct RaceMilestone {
    int bonusCoins = 0;
    int bonusWinAfter = 0;
    int winsNamed = 0;
};
// totalWin is the count with this win included.
RaceMilestone MilestoneOfWin(int totalWin, int bonusWin);

class RunEffectViewEnemy : public Component {
    QV_COMPONENT(RunEffectViewEnemy)
public:
    static constexpr int kMaxCountedWins = 100;

    Ref<Text> textMessage;
    Color colorWin{0.2f, 1, 0.3f, 1};
    Color colorLose{1, 0.2f, 0.2f, 1};
    AudioClipPtr audioEffect;
    Ref<UIImage> avatarEnemy;
    Ref<Text> textRival;  // the panel's label, in the player's language
    Ref<UIImage> imageCheck;
    Ref<GameObject> imageLoading;
    bool statusRun = false;
    Ref<GameObject> modelResultOnline;
    bool mesWin = true;
    std::string stringTitle;
    int bonusCoins = 0;
    std::string rivalName;  // the opponent of this race, for the result screen

    template <class V>
    void Reflect(V& v) {
        v("textMessage", textMessage)("colorWin", colorWin)("colorLose", colorLose)(
            "avatarEnemy", avatarEnemy)("textRival", textRival)("imageCheck", imageCheck)(
            "imageLoading", imageLoading)("statusRun", statusRun)(
            "modelResultOnline", modelResultOnline)("mesWin", mesWin)("stringTitle", stringTitle)(
            "bonusCoins", bonusCoins);
    }
    static void RegisterMethods(MethodRegistry<RunEffectViewEnemy>& r) {
        r.Add("ResetView", &RunEffectViewEnemy::ResetView)
            .Add("StartView", &RunEffectViewEnemy::StartView)
            .Add("HideEffect", &RunEffectViewEnemy::HideEffect);
    }

    // The race panel of the scene, or none.
    static RunEffectViewEnemy* Panel();

    void ResetView();
    void StartView(bool gameWin);
    void HideEffect();

private:
    void CountWin();
};

}  // namespace qv

#pragma once
// A race against a recorded run. Armed with a ghost, the next run is raced:
// the ghost hero runs its recording beside the player, the panel shows the
// gap, the ghost's crash is marked where it happened, and the end of the
// player's run shows who went further. Counted as a ghost race only.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/ghost/GhostTrack.h"
#include "game/ghost/RunWatch.h"

namespace qv {

class GhostHero;
class Text;
class UIImage;

struct GhostResult {
    bool playerWon = false;
    float playerDistance = 0, ghostDistance = 0;
    int playerScore = 0, ghostScore = 0;
    float margin() const {
        return playerWon ? playerDistance - ghostDistance : ghostDistance - playerDistance;
    }
};

class GhostRace : public Component {
    QV_COMPONENT(GhostRace)
public:
    // The panel in the run layer: the ghost's name and the gap.
    Ref<GameObject> panelGhost;
    Ref<Text> textGhostName;
    Ref<Text> textGapState;  // "AHEAD" / "BEHIND"
    Ref<Text> textGapMetres;
    Ref<Text> textGapScore;
    // Labels that follow the ghost and its crash on screen.
    Ref<Text> labelGhostName;
    Ref<Text> labelCrash;
    Ref<GameObject> crashMarker;  // a post standing on the street
    // The result: a box in the race's result look.
    Ref<GameObject> resultBox;
    Ref<Text> resultTitle;
    Ref<Text> resultLine;
    Ref<Text> resultPlayer;
    Ref<Text> resultGhost;
    Ref<Text> resultOkay;
    Color colorAhead{0.3f, 0.95f, 0.4f, 1};
    Color colorBehind{1.0f, 0.35f, 0.3f, 1};
    // Beside the player when in the same lane and this close ahead or behind.
    float besideRange = 6;

    template <class V>
    void Reflect(V& v) {
        v("panelGhost", panelGhost)("textGhostName", textGhostName)("textGapState", textGapState)(
            "textGapMetres", textGapMetres)("textGapScore", textGapScore)(
            "labelGhostName", labelGhostName)("labelCrash", labelCrash)("crashMarker", crashMarker)(
            "resultBox", resultBox)("resultTitle", resultTitle)("resultLine", resultLine)(
            "resultPlayer", resultPlayer)("resultGhost", resultGhost)("resultOkay", resultOkay)(
            "besideRange", besideRange);
    }
    static void RegisterMethods(MethodRegistry<GhostRace>& r) {
        r.Add("ButtonOkayClick", &GhostRace::ButtonOkayClick);
    }

    // The next run races this ghost. ownBest marks the player's own best run;
    // startRun starts that run from the menu at once.
    static void Arm(GhostTrack ghost, bool ownBest = false, bool startRun = false);
    static void Disarm();
    static const GhostTrack* Armed();
    static GhostRace* Find();

    void LateUpdate() override;
    // A result page hides the main page, and this with it: that ends the run.
    void OnDisable() override;
    void ButtonOkayClick();

    bool racing() const { return racing_; }
    const GhostTrack& ghost() const { return ghost_; }
    float ghostTime() const { return time_; }
    // The ghost frame shown now and where its body stands.
    const GhostFrame* shownFrame() const;
    Vector3 ghostPosition() const { return position_; }
    const GhostResult& result() const { return result_; }
    bool resultShown() const { return resultShown_; }
    // Metres the player is ahead (negative: behind) and the score gap.
    float gapMetres() const { return gapMetres_; }
    float gapScore() const { return gapScore_; }
    // The ghost's name as the player reads it.
    std::string GhostName() const;

private:
    void Begin();
    void Step(float dt);
    void StepRace(float dt);
    void Place(const GhostFrame& f, float playerDistance);
    void ShowGap();
    void ShowCrash(float playerDistance);
    void Finish();
    void Follow(Text* label, const Vector3& world, bool show);

    inline static std::unique_ptr<GhostTrack> armed_;
    inline static bool armedOwnBest_ = false;
    inline static bool startRun_ = false;

    RunWatch watch_;
    GhostTrack ghost_;
    bool ownBest_ = false;
    bool racing_ = false;
    bool resultShown_ = false;
    float time_ = 0;
    float side_ = 0;  // sideways shift while beside the player
    Vector3 position_;
    float gapMetres_ = 0, gapScore_ = 0;
    long shownMetres_ = -1, shownPoints_ = -1;  // what the panel says now
    bool shownAhead_ = false;
    Ref<GhostHero> body_;
    GhostResult result_;
};

}  // namespace qv

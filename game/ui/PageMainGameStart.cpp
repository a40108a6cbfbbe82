// The start sequence that turns the menu into a run, and the first-run guide.
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/hero/EnemyController.h"
#include "game/hero/HeroController.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/state/Modules.h"
#include "game/ui/ButtonStatus.h"
#include "game/ui/MessageBox.h"
#include "game/ui/PageMainGame.h"
#include "game/replay/RunReplay.h"
#include "game/track/TerrainController.h"

namespace qv {

namespace {

constexpr float kStartMoveSpeed = 7.5f;  // units per second

}  // namespace

// Puts the page in the start state and sets the targets that RunStartSequence then moves towards.
// A second call does nothing, since statusGame has left menu by then.
void PageMainGame::StartMainGame() {
    if (Modules::statusGame != StatusGame::menu) return;
    Modules::statusGame = StatusGame::start;
    Modules::PlayAudioClipFree(Modules::audioSurprise, false);
    // One second stands unless CallAniMenu returns another length below, so the sequence also ends
    // when there is no hero.
    timeAniStart = 1.0f;
    if (HeroController* hero = Hero()) {
        Transform& t = hero->transform();
        Modules::RemoveModelUseItem(&t, "Skis");
        // Saved before the hero is moved to the marker, as this is the place it runs back to. Read
        // afterwards, the target would be the marker and the hero would stay there.
        pointHeroTarget = t.position();
        if (GameObject* marker = pointShowHero.get()) {
            const Vector3 m = marker->transform().position();
            t.SetPosition({m.x, Modules::pointHeroTerrain, m.z});
        }
        t.SetRotation(Quaternion::identity());
        for (const Ref<GameObject>& part : hero->listObjectHide)
            if (GameObject* p = part.get()) p->SetActive(false);
        if (hero->aniOhNoMenu) timeAniStart = hero->CallAniMenu(hero->aniOhNoMenu, 1, false);
    }
    runTimeAniStart = 0;
    mesAniStart = true;
    if (EnemyController* chaser = Chaser()) {
        chaser->CallAniMenu(chaser->aniRun, 1);
        pointEnemyLeftTarget = {chaser->pointX, chaser->transform().position().y,
                                chaser->pointZNear};
    }
    Invoke("HideCarPolice", 5.0f);
}

// Makes one step per call and checks the time before moving. With timeAniStart 1 and frames of
// 0.25 seconds, four calls move up to 1.875 units each and the fifth ends the sequence.
void PageMainGame::RunStartSequence() {
    if (Modules::statusGame != StatusGame::start) {
        mesAniStart = false;  // a race that ended before the run began
        return;
    }
    if (runTimeAniStart >= timeAniStart) {
        EndStartSequence();
        return;
    }
    const float dt = Time::deltaTime();
    const float step = kStartMoveSpeed * dt;
    if (HeroController* hero = Hero()) {
        Transform& t = hero->transform();
        t.SetPosition(Vector3::MoveTowards(t.position(), pointHeroTarget, step));
    }
    if (GameObject* chaser = createEnemyLeft.get()) {
        Transform& t = chaser->transform();
        t.SetPosition(Vector3::MoveTowards(t.position(), pointEnemyLeftTarget, step));
    }
    runTimeAniStart += dt;
}

void PageMainGame::EndStartSequence() {
    RunReplay::RunStarted();
    if (TerrainController* track = GetComponent<TerrainController>()) track->RestartSpeedRamp();
    mesAniStart = false;
    HeroController* hero = Hero();
    // MoveTowards covers at most 7.5 units in a second, so after one second a hero with 10 to go
    // would still be 2.5 short. This puts it on the target before ReStart runs.
    if (hero) hero->transform().SetPosition(pointHeroTarget);
    Modules::statusGame = StatusGame::play;

    page::SetShown(containUIPlay.get(), true);
    // Pausing is off in a race. Where the button has a ButtonStatus, that makes the change; the
    // plain flag is set only without one.
    if (Button* pause = buttonPause.get()) {
        const bool allowed = !Modules::startViewOnline;
        if (ButtonStatus* look = pause->GetComponent<ButtonStatus>())
            allowed ? look->Enable() : look->Disable();
        else
            pause->interactable = allowed;
    }

    CreateButtonItemBuys();
    if (hero) {
        hero->SetupShowMenu(0);
        hero->ReStart();
    }
    if (EnemyController* chaser = Chaser()) chaser->ReStart(false);

    Invoke("CheckAvatarEnemy", 1.0f);
    // Both are hidden first because ShowMissionsChallenge only turns on the panels that have data,
    // and StartGuide leaves them as they are.
    page::SetShown(panelMissions.get(), false);
    page::SetShown(panelChallenge.get(), false);

    if (Modules::gameGuide == "YES")
        StartGuide();
    else
        ShowMissionsChallenge();
}

void PageMainGame::StartGuide() {
    if (Modules::startViewOnline) {
        // A race is no place for the tutorial.
        Modules::gameGuide = "NO";
        return;
    }
    Modules::SetAllowHoverbike(false);
    if (GameObject* panel = panelGameGuide.get()) {
        panel->SetActive(true);
        if (GameObject* text = Modules::GetChildObject(panel, "TextGuide"))
            LabelFonts::SetFontA(text->GetComponent<Text>(),
                                 AllLanguages::playSwipeLeft[Modules::indexLanguage]);
    }
    Modules::distanceEnemy = 2;
}

// Values are brought up to date before each panel appears. The challenge panel goes again after 2
// seconds; the missions panel gets no timer here.
void PageMainGame::ShowMissionsChallenge() {
    if (!Modules::dataMissionsUse.empty()) {
        Modules::UpdateValueMissions();
        page::SetShown(panelMissions.get(), true);
    }
    if (!Modules::dataChallengeUse.empty()) {
        Modules::UpdateValueChallenge();
        page::SetShown(panelChallenge.get(), true);
        Invoke("AudoHideChallenge", 2.0f);
    }
}

// Invoke finds this by its name as text, so a change of spelling here must be made in that string
// too.
void PageMainGame::AudoHideChallenge() {
    page::SetShown(panelChallenge.get(), false);
}

}  // namespace qv

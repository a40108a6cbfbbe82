/*
 * Takes one road piece through three timed moves after the hero's touch: down, back up and, after
 * a random wait, down for good. The collision arms the first move, Update advances one move per
 * frame and hands over through the startRun flags, and an Invoke bridges the wait. OnEnable clears
 * the whole chain and puts back the height saved at the touch.
 */
#include "game/hero/BonusRoadDown.h"

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"

namespace qv {

void BonusRoadDown::OnEnable() {
    statusRun = false;
    CancelInvoke("StartTrap");
    startRunStart = startRunEnd = startRunTrap = false;
    runStart = runEnd = runTrap = 0;
    // Segments are pooled: a piece that fell last time comes back level.
    if (GameObject* piece = parentTran.get(); piece && restKnown_) {
        Transform& t = piece->transform();
        Vector3 p = t.localPosition();
        p.y = restY_;
        t.SetLocalPosition(p);
    }
}

void BonusRoadDown::OnCollisionEnter(const Collision& collision) {
    if (statusRun) return;
    static const int hero = Layers::NameToLayer("Kesh-Hero");
    const int r = Random::Range(0, 100);
    // The roll is 0 to 99, so percentPlay 100 passes every time. A failed roll leaves statusRun
    // false, and the next contact rolls again.
    if (r >= percentPlay || !collision.gameObject || collision.gameObject->layer() != hero) return;
    if (GameObject* piece = parentTran.get()) {
        restY_ = piece->transform().localPosition().y;
        restKnown_ = true;
    }
    runStart = 0;
    statusRun = true;
    startRunStart = true;
}

void BonusRoadDown::Lower(float speed) {
    if (GameObject* piece = parentTran.get())
        piece->transform().Translate({0, -speed * Time::deltaTime(), 0});
}

void BonusRoadDown::Update() {
    const float dt = Time::deltaTime();
    if (startRunStart) {
        if (runStart < timeDownStart) {
            Lower(speedDownStart);
            runStart += dt;
        } else {
            startRunStart = false;
            runEnd = 0;
            startRunEnd = true;
        }
    } else if (startRunEnd) {
        if (runEnd < timeDownEnd) {
            // The negative speed raises the piece: by default 0.4 s at 8 undoes the 3.2 units of
            // 0.2 s at 16, apart from frame rounding.
            Lower(-speedDownEnd);
            runEnd += dt;
        } else {
            startRunEnd = false;
            Invoke("StartTrap", Random::Range(timeFall.x, timeFall.y));
        }
    } else if (startRunTrap) {
        if (runTrap < timeDownTrap) {
            Lower(speedDownTrap);
            runTrap += dt;
        } else {
            // statusRun stays true, so no touch restarts the piece before OnEnable.
            startRunTrap = false;
        }
    }
}

void BonusRoadDown::StartTrap() {
    runTrap = 0;
    startRunTrap = true;
}

}  // namespace qv

#include "content/characters/HeroTuning.h"

#include "game/hero/HeroController.h"

namespace qv {

void ApplyHeroTuning(HeroController& h) {
    h.moveLeftRight = 5;
    h.numSpeedAct = 2;
    h.numSpeedAni = 3;
    // 2 x 12.5 = 25 units per second: one lane in 0.2 s.
    h.speedMoveLeftRight = 12.5f;
    h.speedMoveBack = 10;
    // The rise slows by a hundredth per frame; 7.9 reaches 5 units in 21 frames at 60 Hz.
    h.jumpNormalHeight = 5;
    h.speedJumpNormal = 7.9f;
    h.jumpPowerHeight = 7;
    h.speedJumpPower = 9.5f;
    h.jumpRocketHeight = 20;
    h.speedJumpRocket = 9;
    h.jumpJumperHeight = 20;
    h.speedJumpJumper = 11;
    h.jumpCableHeight = 20;
    h.speedJumpCable = 9;
    h.jumpBonusHeight = 10;
    h.speedJumpBonus = 8;
    h.balloonHeight = 100;
    h.speedBalloonFly = 15;
    h.timeFallJumper = 2;
    h.timeFallPower = 0.3f;
    h.timeFallNormal = 0.15f;
    h.timeFlying = 6;
}

}  // namespace qv

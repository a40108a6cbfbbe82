#pragma once
// The player character. During a run it never moves forward (the track comes
// towards it): it changes between three lanes, jumps, rolls and falls, and its
// clips follow what it does. The same class is the display model of a
// character in the menus (SetupShowMenu), where it does nothing per frame.
//
// Movement lives in HeroMovement/HeroJump/HeroRoll/HeroGround, the clip choice
// in HeroAnimation, the tutorial prompts in HeroGuide.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/hero/StatusHero.h"
#include "game/hero/TypeAniRun.h"
#include "game/hero/TypeCollider.h"

namespace qv {

class BarrierInformation;
class CameraController;
class ItemInformation;
class Rigidbody;
enum class TypeFalling;
enum class TypeItems;
struct RaycastHit;
struct Sprite;

class HeroController : public Component {
    QV_COMPONENT(HeroController)
public:
    // --- configuration (per character) ---
    float moveLeftRight = 5;
    float speedMoveLeftRight = 1;
    float speedMoveBack = 1;
    float jumpNormalHeight = 5;
    float speedJumpNormal = 1;
    float jumpPowerHeight = 7;
    float speedJumpPower = 1;
    float jumpRocketHeight = 20;
    float speedJumpRocket = 1;
    float jumpJumperHeight = 20;
    float speedJumpJumper = 1;
    float jumpCableHeight = 20;
    float speedJumpCable = 1;
    float jumpBonusHeight = 10;
    float speedJumpBonus = 1;
    float balloonHeight = 100;
    float speedBalloonFly = 1;
    float numSpeedAni = 3;
    float numSpeedAct = 2;
    float timeFallJumper = 2;
    float timeFallPower = 0.3f;
    float timeFallNormal = 0.2f;
    Ref<GameObject> pointCheckRay;
    Ref<GameObject> myCollider;

    // Taken from myCollider's local transform when the hero is created.
    float originScaleY = 1;
    float originScaleX = 1;
    float originPointY = 0.5f;

    // --- movement state ---
    StatusHero statusHero = StatusHero::run;
    int onlyShowMenu = 0;
    int numberLaneOld = 0;
    int numberLaneNew = 0;
    Vector3 oldPointBefore;
    bool mesStartMove = false;
    bool doneMoveLeftRight = true;
    bool stopMoveLeftRight = false;
    float speedMove = 1;
    int sightCheckMove = 1;
    bool mesStartJump = false;
    bool doneJumpHero = true;
    float speedJump = 1;
    float maxHeightJump = 100;
    float timeBeginJump = 1;
    float timeLerpJump = 100;
    float countTimeFallNormal = 0;
    float countTimeFallPower = 0;
    float countTimeFallJumper = 0;
    bool checkFalling = false;
    bool isDown = false;
    int addMoreMove = 0;  // 0 none, 1 left, 2 right, 3 up, 4 down
    int handleJumpSkisWall = 0;
    bool mesStartBack = false;
    bool doneBackHero = true;
    float speedBack = 1;
    int sightCheckBack = 1;
    bool overBonusRoad = false;
    bool hideMeshBonus = false;
    TypeCollider typeCollider = TypeCollider::front;
    uint64_t checkEnterExitCol = 0;
    std::vector<Ref<Collider>> listCollCheck;

    // --- character identity and price ---
    std::string idHero = "001";
    std::string codeBody = "N01";
    float costHero = 10000;
    int noteHero = 0;
    std::shared_ptr<Sprite> iconSale;
    std::vector<Ref<GameObject>> listObjectHide;
    Ref<GameObject> modelIdelStun;
    Ref<GameObject> modelIdelWin;
    Ref<GameObject> modelIdelLose;

    // --- items ---
    Ref<GameObject> mySkis;
    Ref<GameObject> itemCamera;
    Ref<GameObject> skisHide;
    Ref<GameObject> skisNow;
    Ref<GameObject> myHotAirBalloon;
    float speedFlying = 1;
    float timeFlying = 0;
    float runTimeFlying = 0;
    bool isFlying = false;
    bool mesFlyBalloon = false;
    std::string valueChallenge;
    int indexChallenge = -1;

    // --- animation ---
    Ref<Animation> aniHero;
    TypeAniRun mesAniRunNow = TypeAniRun::runNormal;
    TypeAniRun typeAniRun = TypeAniRun::runNormal;

    AnimationClipRef aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket,
        aniRunRocketMagnet, aniRunJumper, aniRunCable, aniRunCableMagnet, aniRunBonus;
    AnimationClipRef aniLeftNormal, aniRightNormal, aniLeftMagnet, aniRightMagnet, aniLeftRocket,
        aniRightRocket, aniLeftRocketMagnet, aniRightRocketMagnet, aniLeftSkis, aniRightSkis,
        aniLeftSkisMagnet, aniRightSkisMagnet;
    AnimationClipRef aniLeftSkisWall, aniRightSkisWall, aniLeftSkisWallMagnet,
        aniRightSkisWallMagnet;
    AnimationClipRef aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet, aniFallRocket,
        aniFallJumper, aniFallCable;
    AnimationClipRef aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch;
    AnimationClipRef aniMoveUp, aniMoveDown, aniDriver;
    AnimationClipRef aniIdleMenu, aniActionMenu, aniOhNoMenu;
    AnimationClipRef aniSideLeft, aniSideRight, aniCallSkis;
    using ClipList = std::vector<AnimationClipRef>;
    ClipList aniJumpPower, aniJumpMagnetPower, aniJumpSkisPower, aniJumpSkisMagnetPower,
        aniJumpNormal, aniJumpMagnet, aniJumpSkis, aniJumpSkisMagnet;
    ClipList aniDownNormal, aniDownMagnet, aniDownSkis, aniDownSkisMagnet;
    ClipList aniLeftCable, aniRightCable, aniLeftCableMagnet, aniRightCableMagnet;

    template <class V>
    void Reflect(V& v) {
        v("moveLeftRight", moveLeftRight)("speedMoveLeftRight", speedMoveLeftRight)(
            "speedMoveBack", speedMoveBack)("jumpNormalHeight", jumpNormalHeight)(
            "speedJumpNormal", speedJumpNormal)("jumpPowerHeight", jumpPowerHeight)(
            "speedJumpPower", speedJumpPower)("jumpRocketHeight", jumpRocketHeight)(
            "speedJumpRocket", speedJumpRocket)("jumpJumperHeight", jumpJumperHeight)(
            "speedJumpJumper", speedJumpJumper)("jumpCableHeight", jumpCableHeight)(
            "speedJumpCable", speedJumpCable)("jumpBonusHeight", jumpBonusHeight)(
            "speedJumpBonus", speedJumpBonus)("balloonHeight", balloonHeight)(
            "speedBalloonFly", speedBalloonFly)("numSpeedAni", numSpeedAni)(
            "numSpeedAct", numSpeedAct)("timeFallJumper", timeFallJumper)(
            "timeFallPower", timeFallPower)("timeFallNormal", timeFallNormal)(
            "pointCheckRay", pointCheckRay)("myCollider", myCollider)("originScaleY", originScaleY)(
            "originScaleX", originScaleX)("originPointY", originPointY);
        v("statusHero", statusHero)("onlyShowMenu", onlyShowMenu)("numberLaneOld", numberLaneOld)(
            "numberLaneNew", numberLaneNew)("oldPointBefore", oldPointBefore)(
            "mesStartMove", mesStartMove)("doneMoveLeftRight", doneMoveLeftRight)(
            "stopMoveLeftRight", stopMoveLeftRight)("speedMove", speedMove)(
            "sightCheckMove", sightCheckMove)("mesStartJump", mesStartJump)(
            "doneJumpHero", doneJumpHero)("speedJump", speedJump)("maxHeightJump", maxHeightJump)(
            "timeBeginJump", timeBeginJump)("timeLerpJump", timeLerpJump)(
            "countTimeFallNormal", countTimeFallNormal)("countTimeFallPower", countTimeFallPower)(
            "countTimeFallJumper", countTimeFallJumper)("checkFalling", checkFalling)(
            "isDown", isDown)("addMoreMove", addMoreMove)("handleJumpSkisWall", handleJumpSkisWall)(
            "mesStartBack", mesStartBack)("doneBackHero", doneBackHero)("speedBack", speedBack)(
            "sightCheckBack", sightCheckBack)("overBonusRoad", overBonusRoad)(
            "hideMeshBonus", hideMeshBonus)("typeCollider", typeCollider)("listCollCheck",
                                                                          listCollCheck);
        v("idHero", idHero)("codeBody", codeBody)("costHero", costHero)("noteHero", noteHero)(
            "listObjectHide", listObjectHide)("modelIdelStun", modelIdelStun)(
            "modelIdelWin", modelIdelWin)("modelIdelLose", modelIdelLose);
        v("mySkis", mySkis)("itemCamera", itemCamera)("skisHide", skisHide)("skisNow", skisNow)(
            "myHotAirBalloon", myHotAirBalloon)("speedFlying", speedFlying)(
            "timeFlying", timeFlying)("runTimeFlying", runTimeFlying)("isFlying", isFlying)(
            "mesFlyBalloon", mesFlyBalloon)("valueChallenge", valueChallenge)("indexChallenge",
                                                                              indexChallenge);
        v("aniHero", aniHero)("mesAniRunNow", mesAniRunNow)("typeAniRun", typeAniRun);
    }
    static void RegisterMethods(MethodRegistry<HeroController>& r);

    void Awake() override;
    void Update() override;

    // --- moves (the swipes; checkMoreMove lets an early one wait in the queue) ---
    void MoveLeft(bool checkMoreMove);
    void MoveRight(bool checkMoreMove);
    void MoveUp(bool checkMoreMove);
    void MoveDown(bool checkMoreMove);
    void AutoControlLast();

    // --- lifecycle ---
    void ReStart();
    void ResetStatus();
    void SetupShowMenu(int indexValue);
    Vector3 GetOldPoint() const { return oldPointBefore; }

    // --- lane change, jump, fall, roll ---
    void MoveHero(bool moveLeft);
    void RunMoveHero();
    void SetDoneMoveLeftRight();
    void JumpHero();
    void RunJumpHero();
    void SetFallJumpHero();
    void HandleOnTerrain();
    bool SetFallingAfterAction(bool addFore, bool checkDown);
    bool ResetDown(bool addFore, bool checkDown);

    // --- ground probes, from pointCheckRay ---
    bool CheckNearGround(float heightCheck);
    float GetGroundNear();

    // --- the rigid body ---
    void RemoveForceHero(bool sleep);
    void AddForceHero(float value);
    void SetRigibodyNormal();

    // --- animation choice ---
    void CallAniNew(const AnimationClipRef& aniClip, TypeAniRun typeAni, bool loopAni,
                    float speedMore, float speedAdd, float maxSpeed);
    float CallAniMenu(const AnimationClipRef& aniClip, float speedAni, bool loopAni);
    bool CheckAniRunBasic() const;
    bool CheckAniAllowReturnRun() const;
    bool CheckAniAllowJump() const;
    bool CheckAniAllowDown() const;
    bool CheckAniAllowSkis() const;
    void ReturnRunBasic();
    void SetReturnRunBasic(bool autoReturn);
    void SetAniFalling();
    void SetAniAfterFall();

    // Ends a stumble's pause of the track.
    void RemoveSpeedSlow();
    // The chaser falls back one step (delayed call after a start or a stumble).
    void UpdateFarEnemy();

    // --- flights and the bonus road ---
    void RunFlyBalloon();
    void FlyBalloon();
    // The bonus road (HeroBonusRoad.cpp): how it ends (0 fall, 1 crash, 2 reward box)
    // and the return to a normal street once the cover is shown.
    void SetDownBonusRoad(int typeDown);
    void CheckEffectBonusDone();
    void RemoveJumperItem(bool setAni);
    void RemoveRocketItem(bool setAni);
    void RemoveCableItem(bool setAni);
    void CheckCeintBlock();
    // A jetpack or hoverbike timer panel is still on the item HUD.
    bool ShowsFlightPanel() const;
    // The top of the bonus-road launch; true hands back to the normal hang and fall.
    bool RunTopBonusRoad();
    void TakeBonusRoad(float pointXItems);
    void TakeBonusBox();
    // Shows or hides the figure, its hit volume and its blob shadow.
    void SetShownBody(bool shown);

    // The run clip of a family (2-10), or none.
    const AnimationClipRef* RunClipOf(TypeAniRun family) const;

private:
    Rigidbody* Body() const;
    CameraController* Camera() const;
    void ResetCameraFollow() const;
    void SetCameraFollowTime(float time) const;
    void LowerCameraPitch(float degreesPerSecond) const;
    // Nearest hit of a ray from pointCheckRay that is not the hero itself.
    bool CastFromPoint(const Vector3& origin, const Vector3& direction, RaycastHit& hit) const;
    Vector3 RayStart() const;
    Vector3 LanePoint(int lane, float y) const { return {lane * moveLeftRight, y, 0}; }
    // Below this the hero has fallen through the street.
    static constexpr float kBelowStreet = -5;
    void LeaveWorld();
    void PlaySideClip(bool left);
    void PlayJumpClip();
    void PlayRollClip();
    void AdvanceGuide(int fromStep);
    const AnimationClipRef& PickClip(const ClipList& list) const;

    mutable Ref<CameraController> camera_;

    // --- collisions (HeroCollision.cpp) ---
    // Contacts, stumbles, the knock-back and the hoverboard wall-jump in
    // HeroCollision.cpp; crashes, the save-me and the end of a race in HeroCrash.cpp.
public:
    static void RegisterCollisionMethods(MethodRegistry<HeroController>& r);
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    void ColliderObjectSlowSpeed();
    void GetCollWhenBack();
    void BackHero(float timeMore);
    void HandleBackHero(float timeMore);
    void RunBackHero();
    void SetDoneBackHero();
    void ColliderWithBarrier(TypeFalling typeDie);
    void RebornSkis();
    void ShowBoxSaveMe();
    void ShowPanelCrack();
    void SetBackObjectFollow();
    void SetStopGame();
    // The balloon comes down on the track (a landing while the balloon is driven).
    void LandBalloon();

private:
    TypeCollider SideOfContact(const Collision& collision, const BarrierInformation* info) const;
    // The hero's feet are at the top of the touched box: it came down onto it.
    bool OnTopOf(const Collision& collision) const;
    void JumpSkisWall(bool leftWall);
    // Ends the hoverboard through its timer panels on the item HUD.
    void RemoveSkisPanels() const;
    // A compound obstacle (a ramp's steps) touched by several boxes in one
    // physics step is one contact, not a hit followed by a second one.
    uint64_t lastContactObject_ = 0;
    double lastContactStep_ = -1;

    // --- power-ups (HeroPowerUps.cpp) ---
    // Collection and the counted pickups in HeroItems.cpp, the power-ups in
    // HeroPowerUps.cpp, the balloon flight in HeroBalloon.cpp.
public:
    static void RegisterPowerUpMethods(MethodRegistry<HeroController>& r);
    void OnTriggerEnter(Collider& other) override;
    // pointXItems: the X of the picked item, or of the hero for a bought item.
    void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
    void UseSkis();
    void RemoveSkisItem(bool setAni);
    void RemovePowerItem();
    void RemoveMagnetItem(bool setAni);
    void RemoveXPointItem();
    void ResetItemUse();
    void UpdateXPoint();
    void AudoHideChallenge();
    void RemoveGuide();
    void SetFallBalloon();
    void DestroyBalloon();
    void HideBalloonPassingCamera();
    void SetLaneFollowItem(float pointItems);
    void CreateEffectItemFly(float speedMore);
    void RemoveEffectItemFly();
    void RemoveProgress(TypeItems codeItem);
    void SetAniAddMagnet();
    void SetAniAddRocket();
    void SetAniAddCable();
    void SetAniAddJumper();
    void SetAniAddBalloon();
    void SetAniAddBonus();
    void SetAniRemoveSkis();
    void SetAniRemoveMagnet();
    void SetAniRemoveJumperRocketCable();

private:
    void CollectItem(ItemInformation& item);
    void TakeBalloonItem(ItemInformation& item);
    void CountMissions();
    void CountChallenge();
    void RunPowerUp(TypeItems codeItem, float pointXItems);
    void RunXPoint();
    void TakeBalloon(float pointXItems);
    // Puts a worn model on the hero under name; none when the body has no placement.
    GameObject* AttachModel(GameObject* model, const std::string& name);
    void RemoveModel(const std::string& name) const;
    void HideBoard();
    void PlayRunFamily(TypeAniRun family);
};

}  // namespace qv

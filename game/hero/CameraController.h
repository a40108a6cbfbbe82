#pragma once
// On the main camera. On the menu the camera's animator plays; once it reaches
// "CameraMenuRun" the camera follows the hero (or an item's camera point) with
// a smoothed offset, lowering itself when the hero runs low under a roof.
// Other parts retarget it, change its smoothing, shift its offset or park it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class CameraController : public Component {
    QV_COMPONENT(CameraController)
public:
    static constexpr const char* kFollowState = "CameraMenuRun";

    float timeFollow = 0.25f;
    float originTimeFollow = 0.25f;
    Vector3 originPoint;
    Vector3 originAngle;
    Vector3 originDeltaPoint;
    Vector3 deltaPoint;
    Vector3 deltaAngle;
    bool mesStartFollow = false;
    Vector3 velocityPoint;
    Vector3 velocityRotate;
    Ref<GameObject> objectFollow;
    float heightBasic = -1;
    float heightUnder = -20.7f;
    float numConver = 2.5f;
    float heightMaxAllow = 15;
    bool allowFollow = true;

    template <class V>
    void Reflect(V& v) {
        v("timeFollow", timeFollow)("originTimeFollow", originTimeFollow)(
            "originPoint", originPoint)("originAngle", originAngle)(
            "originDeltaPoint", originDeltaPoint)("deltaPoint", deltaPoint)(
            "deltaAngle", deltaAngle)("mesStartFollow", mesStartFollow)(
            "velocityPoint", velocityPoint)("velocityRotate", velocityRotate)(
            "objectFollow", objectFollow)("heightBasic", heightBasic)("heightUnder", heightUnder)(
            "numConver", numConver)("heightMaxAllow", heightMaxAllow)("allowFollow", allowFollow);
    }
    static void RegisterMethods(MethodRegistry<CameraController>& r) {
        r.Add("CallStart", &CameraController::CallStart)
            .Add("CheckDoneAnimation", &CameraController::CheckDoneAnimation)
            .Add("ResetTimeFollow", &CameraController::ResetTimeFollow)
            .Add("ResetDeltaPoint", &CameraController::ResetDeltaPoint)
            .Add("StartAllowFollow", &CameraController::StartAllowFollow);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void CallStart();
    void ResetPointAngle();
    void CheckDoneAnimation();
    void ResetTimeFollow() { timeFollow = originTimeFollow; }
    void ResetDeltaPoint() { deltaPoint = originDeltaPoint; }
    void UpdateDeltaPoint(const Vector3& addMore) { deltaPoint += addMore; }
    void SetObjectFollow(GameObject* newObject) { objectFollow = newObject; }
    // Parks the camera at a fixed pose for timeStay seconds.
    void SetPointAngle(const Vector3& newPoint, const Vector3& newAngle, float timeStay,
                       float newTimeFollow);
    void StartAllowFollow() { allowFollow = true; }

private:
    // The follow offset, lowered while the hero runs low under a roof.
    Vector3 FollowOffset(const GameObject& target) const;
};

}  // namespace qv

#pragma once
// The main camera's menu animation: it drifts gently at the menu pose until
// the main page fires "TriPlay", swings round behind the hero in
// "CameraMenuStart" and then holds the running pose in "CameraMenuRun", where
// CameraController takes over. "TriReset" brings it back to the menu pose.
// The running pose is the CameraController's originPoint and originAngle.
#include "engine/anim/AnimatorController.h"

namespace qv {

struct CameraPose {
    Vector3 point;
    Vector3 angle;  // Euler degrees
};

// Behind and above the hero, looking down the street.
inline constexpr CameraPose kCameraRunPose{{0, 6.2f, -10.5f}, {16, 0, 0}};
// Close and low, three-quarters on the hero who faces the camera on the menu.
inline constexpr CameraPose kCameraMenuPose{{1.4f, 2.3f, -5.6f}, {6, -10, 0}};

AnimatorControllerRef BuildCameraMenuController(const CameraPose& menu = kCameraMenuPose,
                                                const CameraPose& run = kCameraRunPose,
                                                float swingSeconds = 1.4f);

}  // namespace qv

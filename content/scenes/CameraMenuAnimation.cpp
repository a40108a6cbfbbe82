/*
 * Builds the animator that moves the main camera between its menu and running poses. Each state
 * plays a clip made by PoseClip from timed poses, and two triggers choose between them from any
 * state.
 */
#include "content/scenes/CameraMenuAnimation.h"

namespace qv {

namespace {
// Keys must be in time order and not empty, as the last one's time becomes the clip's length.
AnimationClipRef PoseClip(const std::string& name, WrapMode wrap,
                          const std::vector<std::pair<float, CameraPose>>& keys) {
    AnimationClip clip(name, wrap);
    std::vector<Keyframe<Vector3>> points, angles;
    for (const auto& [t, pose] : keys) {
        points.push_back({t, pose.point});
        angles.push_back({t, pose.angle});
    }
    clip.Track("")
        .Position(std::move(points), Interp::Smooth)
        .Rotation(std::move(angles), Interp::Smooth);
    clip.SetLength(keys.back().first);
    return clip.Share();
}
}  // namespace

AnimatorControllerRef BuildCameraMenuController(const CameraPose& menu, const CameraPose& run,
                                                float swingSeconds) {
    CameraPose drift = menu;
    drift.point += Vector3{-0.25f, 0.12f, 0.15f};
    drift.angle += Vector3{1, 3, 0};
    // Half way round the swing the camera rises above the hero's head.
    CameraPose over{(menu.point + run.point) * 0.5f + Vector3{0, 1.2f, -1.0f},
                    (menu.angle + run.angle) * 0.5f};

    // With the default poses the midpoint of the swing is (0.7, 5.45, -9.05), reached after 0.7
    // seconds.
    AnimatorController c;
    // The loop ends on the pose it began with, so it repeats without a jump.
    c.State("CameraMenuIdle")
        .Clip(PoseClip("CameraMenuIdle", WrapMode::Loop, {{0, menu}, {3, drift}, {6, menu}}));
    c.State("CameraMenuStart")
        .Clip(PoseClip("CameraMenuStart", WrapMode::Once,
                       {{0, menu}, {swingSeconds * 0.5f, over}, {swingSeconds, run}}))
        .Then("CameraMenuRun");
    // Two equal keys hold the pose still.
    c.State("CameraMenuRun").Clip(PoseClip("CameraMenuRun", WrapMode::Loop, {{0, run}, {1, run}}));
    // Firing the trigger again during the swing does not restart it.
    c.AnyTransition("CameraMenuStart").Trigger("TriPlay").CanTransitionToSelf(false);
    c.AnyTransition("CameraMenuIdle").Trigger("TriReset").CanTransitionToSelf(false);
    c.DefaultState("CameraMenuIdle");
    return c.Share();
}

}  // namespace qv

#pragma once
// How a playhead maps onto a clip and which events it passes. Looping and
// ping-pong playheads run on unbounded ("unwrapped") seconds; once and
// clamp-forever stay in [0, length].
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace qv {

struct EventPass {
    double time;  // unwrapped playhead time at which the event is passed
    const AnimationEvent* event;
};

// Clip time to sample for an unwrapped playhead.
float ClipTimeAt(WrapMode wrap, double playhead, float length);

// Events passed when the playhead moves from `from` to `to` (either direction),
// in the order they are passed. `from` itself counts only with includeFrom, so
// an event at 0 fires on the first step after Play but a pass is never counted
// twice across frames. At most `cap` passes are returned.
void CollectEvents(const AnimationClip& clip, WrapMode wrap, double from, double to,
                   bool includeFrom, std::vector<EventPass>& out, size_t cap = 1024);

class GameObject;
// Calls the method on every component of the object that has it; a name that
// nothing receives is reported once, as it is almost always a typo in content.
void SendAnimationEvent(GameObject& target, const std::string& function, const MethodArg& arg);

}  // namespace qv

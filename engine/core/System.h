#pragma once
// An engine service that the world drives every frame (physics, audio, input,
// rendering, HTTP hand-over). Systems run in the order they were added.
namespace qv {

class World;
class GameObject;

class System {
public:
    virtual ~System() = default;
    virtual void FrameStart(World&) {}        // before anything else in a frame
    virtual void BeforeFixedStep(World&) {}   // before FixedUpdate of each step
    virtual void FixedStep(World&) {}         // after FixedUpdate of each step
    virtual void LateFrame(World&) {}         // after LateUpdate
    virtual void Render(World&) {}            // last, once per frame
    virtual void ObjectDestroyed(World&, GameObject&) {}
};

}  // namespace qv

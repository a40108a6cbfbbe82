#pragma once
// The ghost's body: a see-through copy of its character that plays the
// recorded clip at the recorded time. It has no collider and no controller,
// so nothing on the street can touch it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qv {

class Animation;
class GameObject;
class Transform;

class GhostHero : public Component {
    QV_COMPONENT(GhostHero)
public:
    float alpha = 0.45f;
    Color tint{0.55f, 0.8f, 1.0f, 1};

    template <class V>
    void Reflect(V& v) {
        v("alpha", alpha)("tint", tint);
    }
    // A body for the character with this id under parent, or null when the
    // game has no such character (the player's own is used then).
    static GhostHero* Create(World& world, const std::string& character, Transform* parent);
    void Pose(const Vector3& position, const std::string& clip, float clipTime);

private:
    void MakeSeeThrough();
    std::string character_;
    std::string clip_;
};

}  // namespace qv

#pragma once
// Short hands for building UI in code.
#include <string>

#include "engine/core/Math.h"

namespace qv {

class World;
class GameObject;
class RectTransform;
class Transform;

// A UI object (layer "UI") with a rectangle of the given size at a position
// relative to its parent's centre.
RectTransform* CreateUIRect(World& w, const std::string& name, Transform* parent, Vector2 position,
                            Vector2 size);
// The same, filling its parent.
RectTransform* CreateUIStretch(World& w, const std::string& name, Transform* parent);
// A screen-space canvas root.
GameObject* CreateCanvas(World& w, const std::string& name, int sortingOrder = 0);

}  // namespace qv

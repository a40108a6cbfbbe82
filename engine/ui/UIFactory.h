#pragma once
// Short hands for building UI in code.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Layout.h"

namespace qv {

class World;
class GameObject;
class RectTransform;
class Transform;
class ScrollRect;

// A UI object (layer "UI") with a rectangle of the given size at a position
// relative to its parent's centre.
RectTransform* CreateUIRect(World& w, const std::string& name, Transform* parent, Vector2 position,
                            Vector2 size);
// The same, filling its parent.
RectTransform* CreateUIStretch(World& w, const std::string& name, Transform* parent);
// Turns `view` into a clipped window over a column of rows that scrolls up and down; `hit`
// colours the window, which also catches drags between the rows. The rows go under
// `content`, anchored to the window's top and as tall as they are.
struct ScrollColumn {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    VerticalLayoutGroup* column = nullptr;
};
ScrollColumn AddScrollColumn(World& w, RectTransform* view, float spacing, Padding padding,
                             Color hit = {1, 1, 1, 0});
// A screen-space canvas root.
GameObject* CreateCanvas(World& w, const std::string& name, int sortingOrder = 0);

}  // namespace qv

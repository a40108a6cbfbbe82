#pragma once
// Finding where to press: a button's screen rectangle, narrowed to a point
// where a press would really reach it (not under a dialog, a label with its
// own handler, or the edge of the screen).
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace qv {

class GameObject;

namespace bot {

// The first active descendant of root (root included) with this name.
GameObject* FindShown(GameObject* root, std::string_view name);
// Whether a press at this screen point goes to target's own pointer handler.
bool Reaches(GameObject* target, Vector2 screen);
// A screen point whose press goes to target's own pointer handler, or none.
std::optional<Vector2> TapPoint(GameObject* target);
// TapPoint of the named button under root, when it is shown and can be pressed.
std::optional<Vector2> ButtonPoint(GameObject* root, std::string_view name);

}  // namespace bot
}  // namespace qv

/*
 * Sets a UI object's local position and then works out the anchored position that gives the same
 * place.
 */
#include "game/ui/UiPlace.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace qv {

void PlaceUI(GameObject* obj, const Vector3& local) {
    if (!obj) return;
    obj->transform().SetLocalPosition(local);
    RectTransform* rt = obj->GetComponent<RectTransform>();
    if (!rt) return;
    // Where the anchors put the pivot in the parent, as the layout computes it.
    const RectTransform* parent = rt->parentRect();
    const Rect pr = parent ? parent->rect() : Rect{0, 0, 0, 0};
    const Vector2 amin{pr.x + pr.width * rt->anchorMin.x, pr.y + pr.height * rt->anchorMin.y};
    const Vector2 amax{pr.x + pr.width * rt->anchorMax.x, pr.y + pr.height * rt->anchorMax.y};
    // With a parent rectangle from x -100, width 200, and both anchors at 0, ref.x is -100, so a
    // local x of 30 becomes an anchored x of 130.
    const Vector2 ref{amin.x + (amax.x - amin.x) * rt->pivot.x,
                      amin.y + (amax.y - amin.y) * rt->pivot.y};
    rt->anchoredPosition = {local.x - ref.x, local.y - ref.y};
}

}  // namespace qv

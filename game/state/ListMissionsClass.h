#pragma once
#include <memory>

#include "engine/core/GameObject.h"

namespace qv {

struct Sprite;

// One mission item kind: its icon and the pickup model shown on the track.
struct ListMissionsClass {
    ListMissionsClass() = default;
    ListMissionsClass(std::shared_ptr<Sprite> icon, const GameObject* model)
        : icon(std::move(icon)), model(model) {}
    std::shared_ptr<Sprite> icon;
    Ref<GameObject> model;
};

}  // namespace qv

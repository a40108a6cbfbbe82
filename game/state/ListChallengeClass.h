#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace qv {

// One challenge letter and the pickup model that carries it.
struct ListChallengeClass {
    ListChallengeClass() = default;
    ListChallengeClass(std::string value, const GameObject* model)
        : value(std::move(value)), model(model) {}
    std::string value;
    Ref<GameObject> model;
};

}  // namespace qv

#pragma once
#include <string>

#include "engine/core/Math.h"

namespace qv {

// Where a worn item sits on one character: the bone it hangs from and its
// pose relative to that bone.
struct SetupItemBody {
    SetupItemBody() = default;
    SetupItemBody(std::string codeBody, std::string nameBoneAdd, Vector3 localPoint,
                  Vector3 localAngle, Vector3 localScale)
        : codeBody(std::move(codeBody)),
          nameBoneAdd(std::move(nameBoneAdd)),
          localPoint(localPoint),
          localAngle(localAngle),
          localScale(localScale) {}

    std::string codeBody;
    std::string nameBoneAdd;
    Vector3 localPoint{};
    Vector3 localAngle{};
    Vector3 localScale{1, 1, 1};

    template <class V>
    void Reflect(V& v) {
        v("codeBody", codeBody)("nameBoneAdd", nameBoneAdd)("localPoint", localPoint)(
            "localAngle", localAngle)("localScale", localScale);
    }
};

}  // namespace qv

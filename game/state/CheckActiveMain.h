#pragma once
// Keeps the persistent terrain pool visible only while its own object (a part
// of the main page) is shown.
#include "engine/core/Component.h"

namespace qv {

class CheckActiveMain : public Component {
    QV_COMPONENT(CheckActiveMain)
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qv

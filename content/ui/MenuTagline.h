#pragma once
// The line under the title on the menu, in the player's language. It follows a
// language change by itself, the frame it happens.
#include "engine/core/Component.h"

namespace qv {

class MenuTagline : public Component {
    QV_COMPONENT(MenuTagline)
public:
    template <class V>
    void Reflect(V&) {}
    void Update() override;
    static const char* TextFor(int language);

private:
    int shown_ = -1;
};

}  // namespace qv

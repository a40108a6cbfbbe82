#pragma once
// The free-hoverboards dialog of the main page: boards for a rewarded video, once per cooldown.
#include "game/ui/CooldownKeySkis.h"

namespace qv {

class CooldownSkis : public CooldownKeySkis {
    QV_COMPONENT(CooldownSkis)
public:
    static void RegisterMethods(MethodRegistry<CooldownSkis>& r) { RegisterShared(r); }

protected:
    Kind kind() const override;
};

}  // namespace qv

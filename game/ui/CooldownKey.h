#pragma once
// The free-keys dialog of the main page: keys for a rewarded video, once per cooldown.
#include "game/ui/CooldownKeySkis.h"

namespace qv {

class CooldownKey : public CooldownKeySkis {
    QV_COMPONENT(CooldownKey)
public:
    static void RegisterMethods(MethodRegistry<CooldownKey>& r) { RegisterShared(r); }

protected:
    Kind kind() const override;
};

}  // namespace qv

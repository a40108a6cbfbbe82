#pragma once
// The race button of a board row: races the row's run, named by the row's own
// "Name" and "Score" labels as the list filled them.
#include "engine/core/Component.h"

namespace qv {

class GhostRowButton : public Component {
    QV_COMPONENT(GhostRowButton)
public:
    template <class V>
    void Reflect(V&) {}
    static void RegisterMethods(MethodRegistry<GhostRowButton>& r) {
        r.Add("ButtonRace", &GhostRowButton::ButtonRace);
    }
    // Each copied row wires its own press (a copy's listeners still name the model row).
    void Awake() override;
    void ButtonRace();
};

}  // namespace qv

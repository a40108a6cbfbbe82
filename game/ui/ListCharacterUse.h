#pragma once
// The holder of the character and hoverboard catalogues, in display order. It
// survives scene changes and on its first frame publishes both lists as
// Modules::listHeroUse and Modules::listSkisUse, where every other part of the
// game finds characters and boards.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class HeroController;
class SkisController;

class ListCharacterUse : public Component {
    QV_COMPONENT(ListCharacterUse)
public:
    std::vector<Ref<HeroController>> listHeroUse;
    std::vector<Ref<SkisController>> listSkisUse;

    template <class V>
    void Reflect(V& v) {
        v("listHeroUse", listHeroUse)("listSkisUse", listSkisUse);
    }

    void Start() override { Publish(); }
    void Publish();
};

}  // namespace qv

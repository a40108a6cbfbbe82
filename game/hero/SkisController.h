#pragma once
// A hoverboard as the shop and the character page know it: its code and price.
// Sits on each board template.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace qv {

struct Sprite;

class SkisController : public Component {
    QV_COMPONENT(SkisController)
public:
    std::string idSkis = "001";
    float costSkis = 10000;
    int noteSkis = 0;
    std::shared_ptr<Sprite> iconSale;

    template <class V>
    void Reflect(V& v) {
        v("idSkis", idSkis)("costSkis", costSkis)("noteSkis", noteSkis);
    }
};

}  // namespace qv

#include "engine/ui/UIFactory.h"

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace qv {

static GameObject* NewUI(World& w, const std::string& name, Transform* parent) {
    GameObject* go = parent && parent->gameObject()->isTemplate() ? w.CreateTemplate(name, parent)
                                                                  : w.CreateObject(name, parent);
    go->SetLayer(Layers::UI());
    return go;
}

RectTransform* CreateUIRect(World& w, const std::string& name, Transform* parent, Vector2 position,
                            Vector2 size) {
    GameObject* go = NewUI(w, name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    go->transform().SetLocalPosition({position.x, position.y, 0});
    return rt;
}

RectTransform* CreateUIStretch(World& w, const std::string& name, Transform* parent) {
    GameObject* go = NewUI(w, name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->Stretch();
    return rt;
}

GameObject* CreateCanvas(World& w, const std::string& name, int sortingOrder) {
    GameObject* go = NewUI(w, name, nullptr);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
}

}  // namespace qv

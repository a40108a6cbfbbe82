/*
 * Builds UI objects in code and puts them on the UI layer. Two creators give an object a sized or
 * a stretched rectangle. The scroll helper masks an existing rectangle and hangs a top-anchored
 * column under it, wired to a ScrollRect, and the canvas creator makes the parentless root for
 * such trees.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace qv {

static GameObject* NewUI(World& w, const std::string& name, Transform* parent) {
    // An object added under a template becomes a template as well, so the branch stays of one
    // kind.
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

ScrollColumn AddScrollColumn(World& w, RectTransform* view, float spacing, Padding padding,
                             Color hit) {
    GameObject* go = view->gameObject();
    go->AddComponent<RectMask2D>();
    // Pointer hits are recorded per graphic, so the window needs one of its own; from it the
    // handler search finds the ScrollRect on the same object.
    go->AddComponent<UIImage>()->color = hit;
    ScrollColumn list;
    list.scroll = go->AddComponent<ScrollRect>();
    list.scroll->horizontal = false;
    Vector2 size = view->sizeDelta;
    list.content = CreateUIRect(w, "Content", &view->transform(), {0, 0}, size);
    list.content->anchorMin = {0, 1};
    list.content->anchorMax = {1, 1};
    list.content->pivot = {0.5f, 1};
    // The anchors span the full width, so a width delta of 0 means as wide as the window; both sit
    // at the top, so the height delta is the height itself.
    list.content->sizeDelta = {0, size.y};
    list.content->anchoredPosition = {0, 0};
    list.column = list.content->gameObject()->AddComponent<VerticalLayoutGroup>();
    list.column->spacing = spacing;
    list.column->padding = padding;
    list.column->childAlignment = TextAnchor::UpperCenter;
    list.column->childControlHeight = true;
    list.column->childControlWidth = true;
    list.content->gameObject()->AddComponent<ContentSizeFitter>();
    list.scroll->content = list.content;
    return list;
}

GameObject* CreateCanvas(World& w, const std::string& name, int sortingOrder) {
    // No parent, because the UI system looks for new canvases among root objects.
    GameObject* go = NewUI(w, name, nullptr);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
}

}  // namespace qv

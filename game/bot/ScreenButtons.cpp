/*
 * Works out where a press must land to reach a given object, by asking the UI what a press there
 * would hit. FindShown looks the object up by name, OwnHandler picks the component that should get
 * the press, and HandlerAbove tells which one a raycast hit would give it to. A point counts only
 * when the two are the same component.
 */
#include "game/bot/ScreenButtons.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"

namespace qv::bot {

namespace {

// The component a press at this hit reaches: the nearest active pointer handler above it.
const Component* HandlerAbove(GameObject* hit) {
    // A hit on a plain label or icon climbs to the button that holds it, while a child with an
    // active handler of its own ends the climb first.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

const Component* OwnHandler(GameObject* target) {
    for (auto& c : target->components())
        if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

}  // namespace

GameObject* FindShown(GameObject* root, std::string_view name) {
    // An inactive object ends the search of its whole branch, so nothing inside a closed page is
    // found.
    if (!root || !root->activeInHierarchy()) return nullptr;
    if (root->name() == name) return root;
    for (Transform* child : root->transform().children())
        if (GameObject* found = FindShown(child->gameObject(), name)) return found;
    return nullptr;
}

bool Reaches(GameObject* target, Vector2 screen) {
    const UISystem* ui = UISystem::Current();
    const Component* handler = target ? OwnHandler(target) : nullptr;
    // Without the handler test, a target with no handler and a point that hits nothing would both
    // give null and compare equal.
    return ui && handler && HandlerAbove(ui->Raycast(screen)) == handler;
}

std::optional<Vector2> TapPoint(GameObject* target) {
    const UISystem* ui = UISystem::Current();
    const Input* input = Input::Current();
    if (!ui || !input || !target || !target->activeInHierarchy()) return std::nullopt;
    const RectTransform* rect = target->GetComponent<RectTransform>();
    const Component* handler = OwnHandler(target);
    if (!rect || !handler) return std::nullopt;
    // A handler that is not a Selectable has no interactable state to ask for and goes straight on
    // to the aiming.
    if (const auto* selectable = dynamic_cast<const Selectable*>(handler);
        selectable && !selectable->IsInteractable())
        return std::nullopt;
    const Rect r = rect->ScreenRect();
    const Rect screen{0, 0, static_cast<float>(input->screenWidth()),
                      static_cast<float>(input->screenHeight())};
    // The centre first, then a ring of points further out: a finger aims at the middle.
    static constexpr std::array<Vector2, 9> kAims{{{0.5f, 0.5f},
                                                   {0.5f, 0.3f},
                                                   {0.5f, 0.7f},
                                                   {0.3f, 0.5f},
                                                   {0.7f, 0.5f},
                                                   {0.25f, 0.25f},
                                                   {0.75f, 0.25f},
                                                   {0.25f, 0.75f},
                                                   {0.75f, 0.75f}}};
    for (const Vector2& aim : kAims) {
        // For a rectangle at x 100 and 200 wide, the aim 0.25 gives x 150.
        const Vector2 p{r.x + r.width * aim.x, r.y + r.height * aim.y};
        if (!screen.Contains(p)) continue;
        if (HandlerAbove(ui->Raycast(p)) == handler) return p;
    }
    return std::nullopt;
}

std::optional<Vector2> ButtonPoint(GameObject* root, std::string_view name) {
    return TapPoint(FindShown(root, name));
}

}  // namespace qv::bot

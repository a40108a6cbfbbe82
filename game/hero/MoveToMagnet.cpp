/*
 * Flies a detached object to its magnet one physics step at a time, adds one coin on arrival and
 * puts it back. Awake saves the parent and rotation that CleanUp needs; arrival, a lost target,
 * the end of the game and disabling all finish in CleanUp, whose work is done once.
 */
#include "game/hero/MoveToMagnet.h"

#include <string>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "game/hero/HighItemsController.h"
#include "game/hero/ItemInformation.h"
#include "game/state/Modules.h"

namespace qv {

void MoveToMagnet::Awake() {
    Transform* parent = transform().parent();
    oldParent = parent ? parent->gameObject() : nullptr;
    // The pull turns the coin; the segment will show it again the right way up.
    oldRotation_ = transform().localRotation();
    // The parent has to be saved before this, since detaching loses it.
    transform().SetParent(nullptr, true);
    if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(false);
}

void MoveToMagnet::FixedUpdate() {
    if (cleaned_) return;
    GameObject* target = myMagnet.get();
    if (!target || Modules::statusGame == StatusGame::over) {
        CleanUp();
        return;
    }
    const Vector3 here = transform().position();
    const Vector3 there = target->transform().position();
    if (Vector3::Distance(here, there) > radiusEnd) {
        // Equal points leave a zero vector, which has no direction to face.
        if (there != here) transform().SetRotation(Quaternion::LookRotation(there - here));
        transform().SetPosition(Vector3::MoveTowards(here, there, speedMove));
        return;
    }
    HighItemsController::PlayEffectEatCoinsAt(here);
    Modules::coinPlayer += 1;
    if (Text* text = Modules::textCoinPlay.get()) text->text = std::to_string(Modules::coinPlayer);
    CleanUp();
}

void MoveToMagnet::CleanUp() {
    if (cleaned_) return;
    // Set before SetActive below, which can fire OnDisable and so enter CleanUp again.
    cleaned_ = true;
    GameObject* parent = oldParent.get();
    if (parent && parent->isDestroyed()) parent = nullptr;
    transform().SetParent(parent ? &parent->transform() : nullptr, true);
    // The saved rotation is relative to the old parent, so it is applied after reparenting.
    transform().SetLocalRotation(oldRotation_);
    if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(true);
    if (ItemInformation* item = GetComponent<ItemInformation>()) item->ResetItem();
    Destroy(this);
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

}  // namespace qv

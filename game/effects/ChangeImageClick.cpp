/*
 * Switches a thumbnail between two looks, each made up of its own image, the layer of child 0 and
 * the spin of child 1. ButtonClick sends codeObject out first and then opens the look; going back
 * takes a separate call to CloseImageFront.
 */
#include "game/effects/ChangeImageClick.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/effects/RotateZModels.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

// The model must be child 1, so the order of the children matters. A null child or a missing
// RotateZModels gives null, and the callers then skip the spin.
RotateZModels* Spinner(const Transform& t) {
    Transform* model = t.GetChild(1);
    return model ? model->gameObject()->GetComponent<RotateZModels>() : nullptr;
}

void SetLook(GameObject* go, const std::shared_ptr<Sprite>& sprite, Color color) {
    if (UIImage* image = go->GetComponent<UIImage>()) {
        image->sprite = sprite;
        image->color = color;
    }
}

}  // namespace

void ChangeImageClick::RegisterMethods(MethodRegistry<ChangeImageClick>& r) {
    r.Add("ButtonClick", &ChangeImageClick::ButtonClick)
        .Add("OpenImageFront", &ChangeImageClick::OpenImageFront)
        .Add("CloseImageFront", &ChangeImageClick::CloseImageFront);
}

void ChangeImageClick::ButtonClick(const std::string& nameFunction) {
    // With no main camera the message is dropped, but the look still opens.
    if (Camera* camera = Camera::main())
        camera->gameObject()->SendMessage(nameFunction, codeObject);
    OpenImageFront();
}

void ChangeImageClick::OpenImageFront() {
    SetLook(gameObject(), spriteFrontButton, colorFontButton);
    if (Transform* front = transform().GetChild(0))
        Modules::SetLayer(front->gameObject(), "Default", true);
    if (RotateZModels* spin = Spinner(transform())) spin->startStatus = true;
}

void ChangeImageClick::CloseImageFront() {
    SetLook(gameObject(), spriteOriginButton, colorOriginButton);
    if (Transform* front = transform().GetChild(0))
        Modules::SetLayer(front->gameObject(), "Kesh-Night", true);
    // StopRotate also restores the rest angles, so a closed thumbnail is not left in mid-turn.
    if (RotateZModels* spin = Spinner(transform())) spin->StopRotate();
}

}  // namespace qv

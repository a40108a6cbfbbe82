/*
 * Gives each character thumbnail its own picture and press handler, and restyles a price button to
 * match its label. The thumbnail is wired once, in Awake; the price look keeps no state and works
 * out coin and colour afresh from the label text in each LateUpdate, so whoever changes the text
 * need not notify it.
 */
#include "content/ui/CharactersThumbnail.h"

#include <algorithm>

#include "content/ui/ShopLook.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/effects/ChangeImageClick.h"
#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"

namespace qv {

void CharacterThumbnail::Awake() {
    auto picture = Texture::CreateRenderTarget(textureWidth, textureHeight, true);
    picture->name = "Thumbnail";
    if (Camera* camera = viewCamera.get()) camera->targetTexture = picture;
    if (RawImage* image = view.get()) image->texture = picture;
    if (Button* button = GetComponent<Button>()) {
        button->onClick.RemoveAllListeners();
        // The listener keeps a Ref and its own copy of the name, so a press does nothing if the
        // ChangeImageClick is absent or gone.
        Ref<ChangeImageClick> look(GetComponent<ChangeImageClick>());
        std::string function = nameFunction;
        button->onClick.AddListener([look, function] {
            if (ChangeImageClick* l = look.get()) l->ButtonClick(function);
        });
    }
}

void PriceButtonLook::LateUpdate() {
    const Text* text = label.get();
    if (!text) return;
    const std::string& s = text->text;
    // Only a non-empty run of digits is a price: "250" shows the coin on green, "1,000" or an
    // empty label hides it.
    const bool price =
        !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int lang = Modules::indexLanguage;
    const shoplook::Palette& c = shoplook::Colors();
    if (UIImage* icon = coin.get()) icon->gameObject()->SetActive(price);
    if (UIImage* f = face.get()) {
        if (price)
            f->color = c.green;
        else if (s == AllLanguages::heroSelected[lang])
            f->color = c.orange;
        else if (s == AllLanguages::heroUnlocked[lang])
            f->color = c.blue;
        else
            f->color = {0.18f, 0.18f, 0.3f, 1};  // an error is on show
    }
}

}  // namespace qv

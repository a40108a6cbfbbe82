#pragma once
// A thumbnail of the character page: the model it holds is drawn by the
// thumbnail's own camera into the thumbnail's own picture, and a press calls
// the page operation nameFunction through the thumbnail's ChangeImageClick.
// Both are set up on each copy, since copies of the template share nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class Camera;
class RawImage;
class Text;
class UIImage;

class CharacterThumbnail : public Component {
    QV_COMPONENT(CharacterThumbnail)
public:
    std::string nameFunction = "ButtonHeroClick";
    Ref<RawImage> view;
    Ref<Camera> viewCamera;
    int textureWidth = 160, textureHeight = 146;

    template <class V>
    void Reflect(V& v) {
        v("nameFunction", nameFunction)("view", view)("viewCamera", viewCamera)(
            "textureWidth", textureWidth)("textureHeight", textureHeight);
    }
    void Awake() override;
};

// Shows the price button's state: the coin beside a price, another colour once
// the entry is owned or chosen.
class PriceButtonLook : public Component {
    QV_COMPONENT(PriceButtonLook)
public:
    Ref<Text> label;
    Ref<UIImage> face, coin;
    template <class V>
    void Reflect(V& v) {
        v("label", label)("face", face)("coin", coin);
    }
    void LateUpdate() override;
};

}  // namespace qv

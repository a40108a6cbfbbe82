#pragma once
// A thumbnail button of the character page: a press sends the page the
// thumbnail's code (the message names the page's operation), and the look
// switches between the front (viewed) and the origin sprite and colour.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qv {

struct Sprite;

class ChangeImageClick : public Component {
    QV_COMPONENT(ChangeImageClick)
public:
    std::string codeObject;
    std::shared_ptr<Sprite> spriteFrontButton;
    Color colorFontButton = Color::white();
    std::shared_ptr<Sprite> spriteOriginButton;
    Color colorOriginButton = Color::white();

    template <class V>
    void Reflect(V& v) {
        v("codeObject", codeObject)("colorFontButton", colorFontButton)("colorOriginButton",
                                                                        colorOriginButton);
    }
    static void RegisterMethods(MethodRegistry<ChangeImageClick>& r);

    // Sends nameFunction(codeObject) to the main camera's object, then opens.
    void ButtonClick(const std::string& nameFunction);
    void OpenImageFront();
    void CloseImageFront();
};

}  // namespace qv

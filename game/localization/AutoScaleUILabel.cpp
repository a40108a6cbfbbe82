/*
 * Sizes a backdrop from the length of its label's text each frame and keeps the label narrower by
 * a margin measured in Start.
 */
#include "game/localization/AutoScaleUILabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace qv {

// Counts lead bytes only: a two-byte "é" gives 1, a four-byte emoji gives 2.
int AutoScaleUILabel::CountUnits(const std::string& text) {
    int units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) == 0x80) continue;  // continuation byte
        units += b >= 0xF0 ? 2 : 1;        // beyond the BMP: a surrogate pair
    }
    return units;
}

void AutoScaleUILabel::Start() {
    myText = gameObject()->GetComponent<Text>();
    RectTransform* backdrop = background.get();
    RectTransform* own = gameObject()->GetComponent<RectTransform>();
    // A backdrop of 120 and a label of 100 give a margin of 20.
    if (backdrop && own) deltaWidth = backdrop->sizeDelta.x - own->sizeDelta.x;
}

void AutoScaleUILabel::Update() {
    RectTransform* backdrop = background.get();
    Text* text = myText.get();
    if (!backdrop || !text) return;
    // With the defaults, five characters give 100 + 5 * 7 = 135.
    const float width = widthStart + static_cast<float>(CountUnits(text->text)) * widthPerUnit;
    backdrop->sizeDelta = {width, backdrop->sizeDelta.y};
    if (RectTransform* own = gameObject()->GetComponent<RectTransform>())
        own->sizeDelta = {width - deltaWidth, backdrop->sizeDelta.y};
}

}  // namespace qv

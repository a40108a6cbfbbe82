#include "game/state/TextLoading.h"

#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"

namespace qv {

void TextLoading::CallStart() {
    originText = AllLanguages::topLoading[Modules::indexLanguage];
    CancelInvoke("UpdateText");
    numDots = 0;
    // Show the base word at once, so a previous language's text never lingers.
    if (Text* label = textLoading) label->text = originText;
    Invoke("UpdateText", 0.25f);
}

void TextLoading::UpdateText() {
    numDots = numDots + 1 >= 4 ? 0 : numDots + 1;
    if (Text* label = textLoading) label->text = originText + std::string(numDots, '.');
    Invoke("UpdateText", 1.0f);
}

}  // namespace qv

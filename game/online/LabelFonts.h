#pragma once
// Font A (titles, buttons, values) or font B (notes) of the current language
// for a label, with its text. Before the fonts are handed over at start the
// label keeps its face and only takes the weight.
#include <string>

#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"

namespace qv {

class LabelFonts {
public:
    LabelFonts() = delete;
    static void SetFontA(Text* label, const std::string& text) {
        Set(label, text, AllLanguages::listFontLangA, true);
    }
    static void SetFontB(Text* label, const std::string& text) {
        Set(label, text, AllLanguages::listFontLangB, false);
    }

private:
    static void Set(Text* label, const std::string& text,
                    const std::vector<std::shared_ptr<Font>>& fonts, bool titleFont) {
        if (!label) return;
        const int lang = Modules::indexLanguage;
        if (lang >= 0 && lang < static_cast<int>(fonts.size()) && fonts[lang])
            label->font = fonts[lang];
        label->bold = titleFont;
        label->text = text;
    }
};

}  // namespace qv

/*
 * Keeps the menu's tagline in the current language: Update compares the language index with the
 * one last shown and rewrites the text on its own object only when they differ.
 */
#include "content/ui/MenuTagline.h"

#include "engine/core/GameObject.h"
#include "game/localization/TextTable.h"
#include "game/online/LabelFonts.h"

namespace qv {

namespace {
// In the order of the language list.
constexpr const char* kTagline[kLanguageCount] = {
    "RUN  ·  DODGE  ·  RACE",
    "БЕГИ  ·  УВЕРНИСЬ  ·  ОБГОНИ",
    "COURS  ·  ESQUIVE  ·  AFFRONTE",
    "LAUFEN  ·  AUSWEICHEN  ·  RENNEN",
    "CORRE  ·  ESQUIVA  ·  COMPITE",
    "CORRA  ·  DESVIE  ·  DISPUTE",
    "اركض  ·  تفادَ  ·  تسابق",
    "走れ ・ かわせ ・ 競え",
    "달려라  ·  피해라  ·  겨뤄라",
    "奔跑 · 闪避 · 竞速",
    "CHẠY  ·  NÉ  ·  ĐUA",
};
}  // namespace

// An index outside the table, such as -1, falls back to entry 0, the English line.
const char* MenuTagline::TextFor(int language) {
    return language >= 0 && language < kLanguageCount ? kTagline[language] : kTagline[0];
}

void MenuTagline::Update() {
    if (shown_ == Modules::indexLanguage) return;
    shown_ = Modules::indexLanguage;
    LabelFonts::SetFontA(gameObject()->GetComponent<Text>(), TextFor(shown_));
}

}  // namespace qv

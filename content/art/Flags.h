#pragma once
// The flag icons of the game's languages, drawn by our own code: United
// Kingdom, Russia, France, Germany, Spain, Portugal, Saudi Arabia, Japan,
// Korea, China and Vietnam, with rounded corners and a light gloss.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace qv::art {

// The flag for a language code of AllLanguages::listLangShort ("EN", "RU" …);
// an unknown code gives a plain grey card. width:height should be about 3:2.
Image DrawFlag(const std::string& languageCode, int width = 120, int height = 80);

// One sprite per language, in the order of AllLanguages::listLangShort.
std::vector<std::shared_ptr<Sprite>> BuildLanguageFlags();

}  // namespace qv::art

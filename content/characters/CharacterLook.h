#pragma once
// What makes each playable character look like itself: its proportions, its
// colours, what it wears on its head and its clothes. The seven are listed in
// CharacterLooks().
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace qv {

enum class Headwear { capBack, ponytail, afro, beanie, mohawk, buns, helmet };
enum class Outfit { hoodie, jacket, tank, vest, leather, tracksuit, jumpsuit };

struct CharacterLook {
    std::string code;      // idHero
    std::string codeBody;  // key of the worn-item placements
    float cost = 10000;
    int note = 0;

    float height = 1;  // legs and torso
    float girth = 1;   // torso and hips
    float headSize = 1;
    float limb = 1;  // thickness of arms and legs

    Color skin, hair, top, accent, bottom, shoes, sole{0.95f, 0.95f, 0.95f, 1};
    Headwear headwear = Headwear::capBack;
    Outfit outfit = Outfit::hoodie;
    bool shorts = false;
    bool longSleeves = true;
};

const std::vector<CharacterLook>& CharacterLooks();

}  // namespace qv

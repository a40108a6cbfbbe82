/*
 * Holds the values that tell the playable characters apart. One scratch CharacterLook is reset,
 * filled and copied into the list for each character, so a field left out takes the struct's
 * default. The list is built on the first request and then shared read-only; BuildHoverboards, for
 * one, walks it for the body codes.
 */
#include "content/characters/CharacterLook.h"

#include "content/characters/MeshKit.h"

namespace qv {

namespace {
std::vector<CharacterLook> MakeLooks() {
    std::vector<CharacterLook> v;
    CharacterLook c;

    // The street kid everybody starts with: cap turned back, blue hoodie.
    c = {};
    c.code = "001";
    c.codeBody = "N01";
    // Has to be set, because the struct's default cost is 10000.
    c.cost = 0;
    c.note = 0;
    c.skin = Rgb(241, 194, 150);
    c.hair = Rgb(92, 58, 30);
    c.top = Rgb(40, 110, 220);
    c.accent = Rgb(230, 50, 45);
    c.bottom = Rgb(45, 60, 95);
    c.shoes = Rgb(250, 250, 250);
    c.sole = Rgb(230, 50, 45);
    c.headwear = Headwear::capBack;
    c.outfit = Outfit::hoodie;
    v.push_back(c);

    // Quick and slim, a long orange ponytail and a green windbreaker.
    c = {};
    // Without the reset above, the first character's red sole would carry over, as this look sets
    // no sole and relies on the near-white default.
    c.code = "002";
    c.codeBody = "N02";
    c.cost = 10000;
    c.note = 1;
    c.height = 1.0f;
    c.girth = 0.86f;
    c.headSize = 1.02f;
    c.limb = 0.88f;
    c.skin = Rgb(250, 214, 180);
    c.hair = Rgb(235, 110, 30);
    c.top = Rgb(60, 190, 90);
    c.accent = Rgb(255, 240, 80);
    c.bottom = Rgb(130, 60, 170);
    c.shoes = Rgb(255, 120, 170);
    c.headwear = Headwear::ponytail;
    c.outfit = Outfit::jacket;
    v.push_back(c);

    // The tall one: big hair, yellow tank top, shorts.
    c = {};
    c.code = "003";
    c.codeBody = "N03";
    c.cost = 15000;
    c.note = 2;
    c.height = 1.1f;
    c.girth = 1.0f;
    c.headSize = 0.96f;
    c.limb = 1.0f;
    c.skin = Rgb(140, 90, 60);
    c.hair = Rgb(30, 22, 18);
    c.top = Rgb(255, 205, 40);
    c.accent = Rgb(30, 30, 30);
    c.bottom = Rgb(240, 120, 30);
    c.shoes = Rgb(40, 40, 45);
    c.sole = Rgb(255, 205, 40);
    c.headwear = Headwear::afro;
    c.outfit = Outfit::tank;
    c.shorts = true;
    // Bare arms need this and the tank together; with another outfit the upper arm would still
    // take the top's colour and only the forearm would show skin.
    c.longSleeves = false;
    v.push_back(c);

    // Stocky, teal beanie with a pom-pom and a puffy red vest.
    c = {};
    c.code = "004";
    c.codeBody = "N04";
    c.cost = 20000;
    c.note = 3;
    // Shortens legs, arms and torso but not the foot: the hips end up at 0.9 * 0.86 + 0.1 = 0.874
    // instead of 0.96.
    c.height = 0.9f;
    c.girth = 1.22f;
    c.headSize = 1.08f;
    c.limb = 1.18f;
    c.skin = Rgb(255, 220, 190);
    c.hair = Rgb(200, 150, 70);
    c.top = Rgb(215, 40, 50);
    c.accent = Rgb(150, 155, 165);
    c.bottom = Rgb(120, 80, 50);
    c.shoes = Rgb(60, 45, 35);
    c.sole = Rgb(200, 190, 170);
    // The beanie's teal is fixed in HeadwearOn, so no colour set here changes it.
    c.headwear = Headwear::beanie;
    c.outfit = Outfit::vest;
    v.push_back(c);

    // Punk: pink mohawk, black leather jacket with studs.
    c = {};
    c.code = "005";
    c.codeBody = "N05";
    c.cost = 30000;
    c.note = 4;
    c.height = 1.04f;
    c.girth = 0.95f;
    c.headSize = 0.98f;
    c.limb = 0.95f;
    c.skin = Rgb(236, 200, 170);
    c.hair = Rgb(255, 60, 170);
    c.top = Rgb(30, 30, 34);
    c.accent = Rgb(200, 205, 215);
    c.bottom = Rgb(110, 115, 125);
    c.shoes = Rgb(20, 20, 20);
    c.sole = Rgb(120, 120, 120);
    c.headwear = Headwear::mohawk;
    c.outfit = Outfit::leather;
    v.push_back(c);

    // Twin buns and a white tracksuit with blue stripes.
    c = {};
    c.code = "006";
    c.codeBody = "N06";
    c.cost = 45000;
    c.note = 5;
    c.height = 0.96f;
    c.girth = 0.9f;
    c.headSize = 1.04f;
    c.limb = 0.9f;
    c.skin = Rgb(245, 205, 165);
    c.hair = Rgb(25, 25, 35);
    c.top = Rgb(245, 245, 250);
    c.accent = Rgb(30, 80, 200);
    c.bottom = Rgb(30, 50, 120);
    c.shoes = Rgb(245, 245, 250);
    c.sole = Rgb(30, 80, 200);
    c.headwear = Headwear::buns;
    c.outfit = Outfit::tracksuit;
    v.push_back(c);

    // The skater in a silver helmet and an orange jumpsuit.
    c = {};
    c.code = "007";
    c.codeBody = "N07";
    c.cost = 60000;
    c.note = 6;
    c.height = 1.0f;
    c.girth = 1.05f;
    c.headSize = 1.1f;
    c.limb = 1.05f;
    c.skin = Rgb(220, 170, 130);
    // Used as the colour of the helmet's shell, since HeadwearOn draws no hair for a helmet.
    c.hair = Rgb(190, 195, 205);
    c.top = Rgb(250, 130, 20);
    c.accent = Rgb(210, 215, 225);
    // Matches top so that torso, hips and legs read as one garment.
    c.bottom = Rgb(250, 130, 20);
    c.shoes = Rgb(60, 60, 70);
    c.sole = Rgb(250, 200, 40);
    c.headwear = Headwear::helmet;
    c.outfit = Outfit::jumpsuit;
    v.push_back(c);
    return v;
}
}  // namespace

const std::vector<CharacterLook>& CharacterLooks() {
    // A function-local static is initialised once, even if several threads ask first, and callers
    // may keep the returned reference while the program runs.
    static const std::vector<CharacterLook> looks = MakeLooks();
    return looks;
}

}  // namespace qv

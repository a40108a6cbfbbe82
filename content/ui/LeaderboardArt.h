#pragma once
// The look of the leaderboard, new-best and mission screens: shared sprites,
// colours, the pop-open dialog animation, and small builders for the pieces
// these screens repeat (pills, buttons with labels, tab buttons).
#include <memory>
#include <string>

#include "content/ui/UiBuild.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Sprite.h"

namespace qv {

class Button;
class GameObject;
class Transform;
class World;

namespace board {

struct Palette {
    Color night{0.08f, 0.10f, 0.26f, 1};
    Color dusk{0.36f, 0.16f, 0.52f, 1};
    Color card{0.13f, 0.16f, 0.38f, 0.92f};
    Color cardEdge{0.42f, 0.50f, 0.95f, 1};
    Color gold{1.00f, 0.80f, 0.16f, 1};
    Color silver{0.62f, 0.68f, 0.80f, 1};
    Color bronze{0.86f, 0.53f, 0.26f, 1};
    Color play{0.30f, 0.80f, 0.25f, 1};
    Color tabIdle{0.22f, 0.27f, 0.58f, 1};
    Color tabActive{1.00f, 0.74f, 0.15f, 1};
    Color rowText{0.10f, 0.13f, 0.30f, 1};
};
const Palette& Colors();

// White art, tinted by the image colour.
std::shared_ptr<Sprite> Panel();         // rounded card, radius 18
std::shared_ptr<Sprite> PanelEdge();     // the rim of Panel() only, 3 units wide
std::shared_ptr<Sprite> Pill();          // fully rounded ends, radius 24
std::shared_ptr<Sprite> Disc();          // soft disc, 128 px
std::shared_ptr<Sprite> Ring();          // a disc's rim only
std::shared_ptr<Sprite> AvatarCutout();  // opaque outside a circle, clear inside
std::shared_ptr<Sprite> Glow();          // radial fade, for light behind titles
std::shared_ptr<Sprite> Rays();          // a sunburst of soft rays
std::shared_ptr<Sprite> Confetti();      // one small rounded chip
std::shared_ptr<Sprite> StarIcon();      // a five-pointed star
std::shared_ptr<Sprite> PlayIcon();      // the triangle of a video's play button

// Dialogs: "TriOpen" pops the box's child "Card" in and fades the box up,
// "TriClose" shrinks it away and switches it off (DeactiveBox).
AnimatorControllerRef DialogController();
// Makes a box a dialog: CanvasGroup, the animator and the switch-off hook.
void MakeDialog(GameObject* box);

// A rounded button with a centred label; the label is the button's first Text.
Button* AddButton(World& w, const std::string& name, Transform* parent, Vector2 position,
                  Vector2 size, Color color, const std::string& label, int fontSize = 26);
// A rounded pill with an icon on the left and a value label (returned).
Text* AddCounterPill(World& w, const std::string& name, Transform* parent, Vector2 position,
                     float width, std::shared_ptr<Sprite> icon);

TextStyle Style(int fontSize, Color color = Color::white(), bool bold = true,
                TextAnchor alignment = TextAnchor::MiddleCenter);
// A dark rim and drop shadow for labels over pictures.
void Outline(Text* label, float thickness = 2);

}  // namespace board
}  // namespace qv

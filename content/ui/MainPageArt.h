#pragma once
// The look of the main page and its dialogs: colours, tile and round buttons
// with glyphs, the dimmed modal backdrop, dialog cards with their open and
// close animation (on unscaled time, so they move while a pause stops the
// game) and the small looping motions of the menu.
#include <memory>
#include <string>

#include "content/ui/LeaderboardArt.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Sprite.h"

namespace qv {

class Button;
class GameObject;
class Text;
class Transform;
class UIImage;
class World;

namespace mainui {

struct Palette {
    Color blue{0.16f, 0.52f, 0.96f, 1};
    Color green{0.28f, 0.78f, 0.26f, 1};
    Color orange{1.00f, 0.58f, 0.12f, 1};
    Color purple{0.56f, 0.32f, 0.90f, 1};
    Color pink{0.95f, 0.30f, 0.55f, 1};
    Color red{0.92f, 0.26f, 0.22f, 1};
    Color teal{0.10f, 0.72f, 0.72f, 1};
    Color gold{1.00f, 0.80f, 0.16f, 1};
    Color cream{1.00f, 0.96f, 0.86f, 1};
    Color ink{0.10f, 0.10f, 0.26f, 1};
    Color dim{0.02f, 0.02f, 0.10f, 0.62f};
    Color card{0.14f, 0.17f, 0.42f, 0.97f};
    Color cardRow{0.22f, 0.27f, 0.60f, 1};
    Color glass{0, 0, 0, 0.35f};
};
const Palette& Colors();

// A square button: the glyph above, the label (returned in *label) below, inside the tile.
Button* AddTileButton(World& w, const std::string& name, Transform* parent, Vector2 position,
                      Vector2 size, Color color, std::shared_ptr<Sprite> icon, Text** label);
// A round button with a glyph only.
Button* AddRoundButton(World& w, const std::string& name, Transform* parent, Vector2 position,
                       float diameter, Color color, std::shared_ptr<Sprite> icon);
// An invisible button over the whole parent (tap to play, a press outside a dialog).
Button* AddFullButton(World& w, const std::string& name, Transform* parent,
                      Color color = {0, 0, 0, 0});

// A dialog: a full-screen root (inactive) holding a dimmer that catches every press
// and a card of the given size. Opened with "TriOpen", closed with "TriClose".
struct Dialog {
    GameObject* root = nullptr;
    Transform* card = nullptr;
    Button* outside = nullptr;  // the dimmer, as a button
};
Dialog AddDialog(World& w, const std::string& name, Transform* parent, Vector2 cardSize,
                 Color cardColor);
// A title ribbon across the top of a card.
Text* AddCardTitle(World& w, Transform* card, float cardHeight, const std::string& text,
                   Color ribbon);

// Looping motions for menu labels and icons (scaled game time, as the menu runs).
AnimatorControllerRef PulseController();  // breathes in scale
AnimatorControllerRef FloatController();  // bobs up and down

}  // namespace mainui
}  // namespace qv

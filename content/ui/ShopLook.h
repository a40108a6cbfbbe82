#pragma once
// The look shared by the shop, the character page and the mystery-box page:
// their backdrops, the top bar with home, coins and keys, the bottom bar with
// the leaderboard and play buttons, tabs, price buttons and a few pictures of
// their own (the sale badge, the chest, the stage light).
#include <memory>
#include <string>

#include "content/ui/LeaderboardArt.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace qv {

class Button;
class GameObject;
class Text;
class Transform;
class UIImage;
class World;

namespace art {
struct GameIcons;
}

namespace shoplook {

struct Palette {
    Color night{0.07f, 0.09f, 0.24f, 1};
    Color dusk{0.33f, 0.15f, 0.50f, 1};
    Color card{0.12f, 0.15f, 0.38f, 0.94f};
    Color row{0.20f, 0.25f, 0.56f, 1};
    Color rowEdge{0.45f, 0.55f, 1.0f, 1};
    Color gold{1.00f, 0.80f, 0.16f, 1};
    Color cream{1.00f, 0.96f, 0.86f, 1};
    Color green{0.28f, 0.78f, 0.26f, 1};
    Color blue{0.16f, 0.52f, 0.96f, 1};
    Color orange{1.00f, 0.58f, 0.12f, 1};
    Color red{0.95f, 0.25f, 0.22f, 1};
    Color note{0.80f, 0.86f, 1.0f, 1};
};
const Palette& Colors();

// A red starburst with a "%": the sale badge of a character or board.
std::shared_ptr<Sprite> SaleBadge();
// The mystery box as an icon: a wooden chest with gold bands and a glowing "?".
std::shared_ptr<Sprite> ChestIcon();
// The back of a page: a night-to-dusk gradient (to stretch).
std::shared_ptr<Sprite> PageGradient();
// A soft white pool of light for under a model, to tint.
std::shared_ptr<Sprite> StageLight();

// A screen-filling gradient with two coloured glows, behind a UI-only page.
void AddBackdrop(World& w, Transform* canvas);

// Where a stage's spotlight and floor glow sit, as fractions of the picture from its bottom.
struct StageHeights {
    float spot;
    float floor;
};
inline constexpr StageHeights kCharactersStage{0.53f, 0.37f};
inline constexpr StageHeights kMysteryBoxStage{0.44f, 0.3f};
// Each stage takes about 50 ms to paint: the loading scene starts both on workers,
// and StageTexture then only waits for its picture (painting it when none was started).
void PaintStagesAhead();
// The back wall of a page that shows models: a spotlit stage with soft rays
// (512 x 768), drawn in the 3D scene behind them.
std::shared_ptr<Texture> StageTexture(StageHeights heights);
// An unlit, unfogged picture facing the camera, size world units, under parent.
GameObject* AddPicture3D(World& w, const std::string& name, Transform* parent, Vector3 at,
                         Vector2 size, std::shared_ptr<Texture> texture,
                         Color tint = Color::white(), bool additive = false);

struct TopBar {
    Button* home = nullptr;
    Text* coins = nullptr;
    Text* keys = nullptr;
};
TopBar AddTopBar(World& w, Transform* canvas, const art::GameIcons& icons);

struct BottomBar {
    Button* rank = nullptr;
    Button* play = nullptr;
    Text* playLabel = nullptr;
};
BottomBar AddBottomBar(World& w, Transform* canvas);

// The best score: a trophy and a count-up label (returned; it carries an EffectUpScore).
Text* AddBestScore(World& w, Transform* parent, Vector2 at);

// A tab button; its label is returned through label.
UIImage* AddTab(World& w, Transform* parent, const std::string& name, Vector2 at, Vector2 size,
                Text** label);

// A green buy button: a small label on top (returned in label, may be null) and a coin with
// the price (returned in price).
Button* AddPriceButton(World& w, Transform* parent, const std::string& name, Vector2 at,
                       Vector2 size, const std::shared_ptr<Sprite>& coin, Text** price,
                       Text** label);

}  // namespace shoplook
}  // namespace qv

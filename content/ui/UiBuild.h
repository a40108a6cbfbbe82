#pragma once
// Short hands for building the game's screens in code: canvases under page
// containers, images, texts and the full-screen transition panel.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace qv {

class Font;
class GameObject;
class Transform;
class World;

// A screen canvas that lives under parent (shown and hidden with it), known to the
// world's UI so it is drawn although it is not a root object.
GameObject* CreateChildCanvas(World& w, const std::string& name, Transform* parent,
                              int sortingOrder = 0);

// An image of size at position (from the parent's centre); Sliced when the sprite has borders.
UIImage* AddImage(World& w, const std::string& name, Transform* parent, Vector2 position,
                  Vector2 size, std::shared_ptr<Sprite> sprite, Color color = Color::white());
// An image filling its parent.
UIImage* AddFullImage(World& w, const std::string& name, Transform* parent,
                      std::shared_ptr<Sprite> sprite, Color color = Color::white());

struct TextStyle {
    int fontSize = 28;
    Color color = Color::white();
    std::shared_ptr<Font> font;  // none: the default sans face
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};
// A label that ignores the pointer.
Text* AddText(World& w, const std::string& name, Transform* parent, Vector2 position, Vector2 size,
              const std::string& text, const TextStyle& style);

// The transition panel: covers the screen in color, fades in on "TriClose" and out on
// "TriOpen" (both in fadeSeconds). With startOpen it starts covered and removes itself
// once open (RunEffectPanel); otherwise it starts clear and inactive, to be switched on
// and closed.
GameObject* CreateEffectPanel(World& w, const std::string& name, Transform* parent, bool startOpen,
                              Color color = {0, 0, 0, 1}, float fadeSeconds = 1.0f);

}  // namespace qv

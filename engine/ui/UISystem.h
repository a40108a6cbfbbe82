#pragma once
// Lays out every canvas, sends the pointer to the topmost element under it,
// feeds typed text to the focused input field, and builds the draw list.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/ui/PointerHandler.h"
#include "engine/render/UIBatch.h"
#include "engine/render/UIMesh.h"

namespace qv {

class Canvas;
class Component;
class GameObject;
class Graphic;
class InputField;
class Input;
class RectTransform;
class Transform;

class UISystem : public System {
public:
    // Draw lists are only built when something will draw them.
    bool buildDrawList = false;
    float dragThreshold = 10;  // screen pixels, scaled by the canvas
    // The text engine's glyph atlas, sampled by every text.
    std::function<const Texture*()> glyphAtlas;

    void FrameStart(World& w) override;
    void LateFrame(World& w) override;

    const UIBatch& batch() const { return batch_; }
    // The topmost graphic under a screen point, as a press would find it.
    GameObject* Raycast(Vector2 screen) const;
    InputField* focusedInput() const;
    bool pointerPressed() const { return static_cast<bool>(pressed_); }

    static UISystem* Current();
    void RegisterCanvas(Canvas* c);

private:
    struct Hit {
        Graphic* graphic;
        bool clip;
        Rect clipRect;
    };
    void LayoutAll(World& w, bool draw);
    void Walk(Transform& t, const Matrix4x4& parentMatrix, const Rect* parentRect, float alpha,
              bool blocks, bool clip, Rect clipRect, float scale, bool draw);
    void Route(World& w, Input& input);
    Component* HandlerFor(GameObject* hit, bool wantDrag) const;

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Hit> hits_;
    UIBatch batch_;
    UIMesh scratch_;
    Ref<Component> pressed_;
    Ref<Component> dragTarget_;
    Ref<InputField> focused_;
    PointerData pointer_;
    float pressScale_ = 1;
    int screenW_ = 480, screenH_ = 800;
};

}  // namespace qv

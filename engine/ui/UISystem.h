#pragma once
// Lays out every canvas, sends the pointer to the topmost element under it,
// feeds typed text to the focused input field, and builds the draw list.
#include <functional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/render/UIBatch.h"
#include "engine/render/UIMesh.h"
#include "engine/ui/PointerHandler.h"

namespace qv {

class Canvas;
class CanvasGroup;
class Component;
class ContentSizeFitter;
class GameObject;
class Graphic;
class InputField;
class Input;
class LayoutGroup;
class MeshModifier;
class RectTransform;
class Selectable;
class Text;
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
    // One object under a canvas with the components the walk needs, found once per change
    // of the object tree instead of by a cast per object per pass. Children follow their
    // parent; `end` is one past the node's last descendant.
    struct Node {
        GameObject* object;
        RectTransform* rect;
        ContentSizeFitter* fitter;
        CanvasGroup* group;
        LayoutGroup* layout;
        Graphic* graphic;
        Selectable* selectable;
        Text* text;
        bool mask;
        int modsBegin, modsEnd;
        int end;
    };
    struct CanvasNodes {
        Ref<Canvas> canvas;
        int begin = 0, end = 0;
    };
    void LayoutAll(World& w, bool draw);
    void Rebuild(World& w);
    enum Role : uint8_t {
        kRect = 1,
        kFitter = 2,
        kLayout = 4,
        kGraphic = 8,
        kMask = 16,
        kGroup = 32,
        kSelectable = 64,
        kModifier = 128,
    };
    uint8_t RolesOf(const Component& c);
    void AddNodes(Transform& t);
    void Walk(int index, const Matrix4x4& parentMatrix, const Rect* parentRect, float alpha,
              bool blocks, bool clip, Rect clipRect, bool draw);
    void Route(World& w, Input& input);
    Component* HandlerFor(GameObject* hit, bool wantDrag) const;

    std::vector<CanvasNodes> canvases_;
    std::vector<Node> nodes_;
    std::vector<MeshModifier*> mods_;
    std::unordered_map<const std::type_info*, uint8_t> roles_;
    std::vector<Component*> live_;
    uint64_t builtVersion_ = ~uint64_t{0};
    bool rebuild_ = true;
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

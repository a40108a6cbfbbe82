/*
 * Flattens the objects under each canvas into one array of nodes, then walks that array to lay
 * out, clip, collect hit targets and, when asked, fill the draw batch. A frame starts with a
 * layout pass followed by pointer and key routing, so input is tested against fresh rectangles;
 * the late pass lays out again and may draw. The node array is rebuilt when a canvas is registered
 * or the watched tree version moves. Hits are stored in drawing order, which is why Raycast reads
 * them backwards.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace qv {

UISystem* UISystem::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<UISystem>() : nullptr;
}

// Registering twice is harmless. The tree is watched from here on, and the flag makes the next
// layout pass build nodes for the new canvas.
void UISystem::RegisterCanvas(Canvas* c) {
    for (auto& entry : canvases_)
        if (entry.canvas.get() == c) return;
    c->gameObject()->WatchTree();
    canvases_.push_back({c});
    rebuild_ = true;
}

// Without an Input system the last known screen size stays in use and nothing is routed.
void UISystem::FrameStart(World& w) {
    Input* input = w.GetSystem<Input>();
    if (input) {
        screenW_ = input->screenWidth();
        screenH_ = input->screenHeight();
    }
    LayoutAll(w, false);
    if (input) Route(w, *input);
}

void UISystem::LateFrame(World& w) {
    LayoutAll(w, buildDrawList);
}

void UISystem::Rebuild(World& w) {
    // Canvases register themselves lazily: find new ones among the roots.
    std::erase_if(canvases_, [](const CanvasNodes& c) { return !c.canvas; });
    // Only live, parentless, non-template objects are searched, so a canvas further down the tree
    // has to be registered by a direct call.
    for (auto& o : w.objects()) {
        if (o->isTemplate() || o->isDestroyed() || o->transform().parent()) continue;
        if (Canvas* c = o->GetComponent<Canvas>()) RegisterCanvas(c);
    }
    nodes_.clear();
    mods_.clear();
    for (CanvasNodes& entry : canvases_) {
        entry.begin = static_cast<int>(nodes_.size());
        for (Transform* child : entry.canvas->gameObject()->transform().children())
            AddNodes(*child);
        entry.end = static_cast<int>(nodes_.size());
    }
    // Read after the loop above has registered new canvases, so the stored version belongs to the
    // nodes just built.
    builtVersion_ = w.watchedTreeVersion();
    rebuild_ = false;
}

// What a component class is to the walk, worked out by casts once per class: a rebuild meets
// thousands of components, and a failed cast per role per component was most of its cost.
uint8_t UISystem::RolesOf(const Component& c) {
    const std::type_info* type = &typeid(c);
    if (auto it = roles_.find(type); it != roles_.end()) return it->second;
    Component* p = const_cast<Component*>(&c);
    uint8_t r = 0;
    if (dynamic_cast<RectTransform*>(p)) r |= kRect;
    if (dynamic_cast<ContentSizeFitter*>(p)) r |= kFitter;
    if (dynamic_cast<LayoutGroup*>(p)) r |= kLayout;
    if (dynamic_cast<Graphic*>(p)) r |= kGraphic;
    if (dynamic_cast<RectMask2D*>(p)) r |= kMask;
    if (dynamic_cast<CanvasGroup*>(p)) r |= kGroup;
    if (dynamic_cast<Selectable*>(p)) r |= kSelectable;
    if (dynamic_cast<MeshModifier*>(p)) r |= kModifier;
    roles_.emplace(type, r);
    return r;
}

// Appends the object and then its descendants, parent first. `live_` is shared between the
// recursive calls, which works because each call is done with it before it visits a child.
void UISystem::AddNodes(Transform& t) {
    GameObject* go = t.gameObject();
    const int index = static_cast<int>(nodes_.size());
    Node n{};
    n.object = go;
    // As GetComponent would: the first live component in each role.
    const int firstMod = static_cast<int>(mods_.size());
    live_.clear();
    go->GetComponents(live_);
    for (Component* c : live_) {
        const uint8_t r = RolesOf(*c);
        if (!r) continue;
        if ((r & kRect) && !n.rect) n.rect = dynamic_cast<RectTransform*>(c);
        if ((r & kFitter) && !n.fitter) n.fitter = dynamic_cast<ContentSizeFitter*>(c);
        if ((r & kLayout) && !n.layout) n.layout = dynamic_cast<LayoutGroup*>(c);
        if ((r & kGraphic) && !n.graphic) n.graphic = dynamic_cast<Graphic*>(c);
        if (r & kMask) n.mask = true;
        if ((r & kGroup) && !n.group) n.group = dynamic_cast<CanvasGroup*>(c);
        if ((r & kSelectable) && !n.selectable) n.selectable = dynamic_cast<Selectable*>(c);
        if (r & kModifier) mods_.push_back(dynamic_cast<MeshModifier*>(c));
    }
    // Layout, drawing and clipping need a rectangle; tint and mesh effects need a graphic.
    if (!n.rect) {
        n.fitter = nullptr;
        n.layout = nullptr;
        n.graphic = nullptr;
        n.mask = false;
    }
    if (n.graphic) {
        n.text = dynamic_cast<Text*>(n.graphic);
        n.modsBegin = firstMod;
        n.modsEnd = static_cast<int>(mods_.size());
    } else {
        // Modifiers gathered for an object without a usable graphic are taken off again, keeping
        // `mods_` in step with the node ranges. Dropping the selectable here affects tint alone:
        // HandlerFor searches the object's components, not the nodes.
        n.selectable = nullptr;
        mods_.resize(firstMod);
    }
    nodes_.push_back(n);
    for (Transform* c : t.children()) AddNodes(*c);
    // Set through the index, since the recursion may have reallocated `nodes_`. A node at 4 with
    // three descendants gets end 8, the place where its next sibling would start.
    nodes_[index].end = static_cast<int>(nodes_.size());
}

void UISystem::LayoutAll(World& w, bool draw) {
    // Only changes under a canvas count: the track and its pickups come and go every second.
    if (rebuild_ || builtVersion_ != w.watchedTreeVersion()) Rebuild(w);
    // Canvases with a lower sortingOrder are walked first and so lie underneath; equal ones keep
    // their order. Sorting does not disturb the nodes, because each entry carries its own begin
    // and end.
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const CanvasNodes& a, const CanvasNodes& b) {
                         return a.canvas->sortingOrder < b.canvas->sortingOrder;
                     });
    hits_.clear();
    if (draw) batch_.Clear();
    for (CanvasNodes& entry : canvases_) {
        Canvas* c = entry.canvas.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        float scale = c->ComputeScale(screenW_, screenH_);
        c->SetScale(scale);
        const Rect canvasRect = c->LayoutRect(screenW_, screenH_, scale);
        Transform& t = c->gameObject()->transform();
        // Puts the canvas origin at the screen centre. On a 480 by 800 screen at scale 2, local
        // (10, 20) lands on (260, 440).
        Matrix4x4 m = Matrix4x4::TRS({screenW_ * 0.5f, screenH_ * 0.5f, 0}, Quaternion::identity(),
                                     {scale, scale, 1});
        // The root rectangle is overwritten on each pass to match the canvas, so values set on it
        // elsewhere do not last.
        if (auto* rt = c->GetComponent<RectTransform>()) {
            rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
            rt->pivot = {0.5f, 0.5f};
            rt->anchoredPosition = {};
            rt->sizeDelta = {canvasRect.width, canvasRect.height};
            t.SetLocalPosition({0, 0, 0});
            rt->Layout(nullptr);
            rt->SetScreenMatrix(m);
        }
        // Jumping to `end` visits just the canvas's direct children; Walk takes care of what is
        // below them.
        for (int i = entry.begin; i < entry.end; i = nodes_[i].end)
            Walk(i, m, &canvasRect, 1, true, false, {}, draw);
    }
}

// Handles one node and then its children. Matrix, alpha, raycast blocking and clip are passed by
// value or const reference, so what a node changes reaches its descendants but not its siblings.
void UISystem::Walk(int index, const Matrix4x4& parentMatrix, const Rect* parentRect, float alpha,
                    bool blocks, bool clip, Rect clipRect, bool draw) {
    const Node& n = nodes_[index];
    GameObject* go = n.object;
    // Returning here skips the whole subtree, so checking activeSelf alone is enough for the nodes
    // below the canvas.
    if (!go->activeSelf()) return;
    Transform& t = go->transform();
    RectTransform* rt = n.rect;
    if (ContentSizeFitter* fitter = n.fitter) {
        Vector2 p = Layout::PreferredSize(*rt);
        // The rectangle's width is the anchor span plus sizeDelta, so the span is subtracted from
        // the preferred width. With a width of 300 and a sizeDelta of -20 the span is 320, and a
        // preferred width of 200 needs a sizeDelta of -120. The rectangle read here is from before
        // this pass's Layout call.
        if (fitter->fitWidth) rt->sizeDelta.x = p.x - (rt->rect().width - rt->sizeDelta.x);
        if (fitter->fitHeight) rt->sizeDelta.y = p.y - (rt->rect().height - rt->sizeDelta.y);
    }
    if (rt) rt->Layout(parentRect);
    Vector3 lp = t.localPosition();
    Matrix4x4 m = parentMatrix * Matrix4x4::TRS({lp.x, lp.y, 0}, t.localRotation(), t.localScale());
    if (rt) rt->SetScreenMatrix(m);
    if (CanvasGroup* g = n.group) {
        alpha *= g->alpha;
        blocks = blocks && g->blocksRaycasts;
    }
    Rect r = rt ? rt->rect() : Rect{};
    if (n.mask) {
        Rect sr = rt->ScreenRect();
        // Nested masks intersect. The clamp to 0 covers masks that do not overlap: 0 to 100
        // against 150 to 200 would otherwise give a width of -50.
        if (clip) {
            float x0 = std::max(sr.x, clipRect.x), y0 = std::max(sr.y, clipRect.y);
            float x1 = std::min(sr.xMax(), clipRect.xMax()),
                  y1 = std::min(sr.yMax(), clipRect.yMax());
            sr = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        // Set before the graphic is handled, so a mask clips its own graphic as well as its
        // children.
        clip = true;
        clipRect = sr;
    }
    // Runs before the children are walked, so they are laid out in this same pass with what the
    // group assigned.
    if (n.layout && n.layout->enabled()) n.layout->Arrange(*rt);
    Graphic* g = n.graphic;
    if (g && g->enabled()) {
        // Recorded whether or not this pass draws, and regardless of alpha, so a fully transparent
        // graphic can still catch the pointer.
        if (blocks && g->raycastTarget) hits_.push_back({g, clip, clipRect});
        if (draw) {
            g->inheritedAlpha = alpha;
            scratch_.Clear();
            // The tint is mixed into the color only while the mesh is built. Restoring it
            // afterwards keeps the tint from multiplying up frame after frame.
            Color saved = g->color;
            if (n.selectable && n.selectable->targetGraphic.get() == g)
                g->color = g->color * n.selectable->tint();
            // The square root of the determinant is the average scale and ignores rotation: a
            // uniform scale of 2 has determinant 4 and gives 2.
            if (n.text)
                n.text->pixelScale =
                    std::sqrt(std::fabs(m.at(0, 0) * m.at(1, 1) - m.at(0, 1) * m.at(1, 0)));
            g->PopulateMesh(scratch_, r);
            g->color = saved;
            for (int i = n.modsBegin; i < n.modsEnd; ++i)
                if (mods_[i]->enabled()) mods_[i]->ModifyMesh(scratch_);
            if (!scratch_.indices.empty() && alpha > 0) {
                UITransform xf{m.at(0, 0), m.at(1, 0), m.at(0, 1),
                               m.at(1, 1), m.at(0, 3), m.at(1, 3)};
                auto tex = g->mainTexture();
                if (clip) batch_.PushClip(clipRect);
                if (g->isText())
                    batch_.AddText(scratch_, glyphAtlas ? glyphAtlas() : nullptr, xf);
                else if (tex)
                    batch_.AddImage(scratch_, tex.get(), xf);
                else
                    batch_.AddSolid(scratch_, xf);
                if (clip) batch_.PopClip();
            }
        }
    }
    // An object without a rectangle hands on its parent's, so its children still have something to
    // anchor to.
    const Rect* childParent = rt ? &r : parentRect;
    for (int c = index + 1; c < n.end; c = nodes_[c].end)
        Walk(c, m, childParent, alpha, blocks, clip, clipRect, draw);
}

// The active state is checked again because a graphic may have been switched off since the pass
// that recorded it.
GameObject* UISystem::Raycast(Vector2 screen) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g || !g->isActiveAndEnabled()) continue;
        if (it->clip && !it->clipRect.Contains(screen)) continue;
        RectTransform* rt = g->rectTransform();
        if (rt && rt->ContainsScreenPoint(screen)) return g->gameObject();
    }
    return nullptr;
}

// Climbs from the hit object towards the root and returns the nearest active handler, so pressing
// a label inside a button reaches the button. With wantDrag set, handlers that do not want drags
// are passed over.
Component* UISystem::HandlerFor(GameObject* hit, bool wantDrag) const {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (!h || !c->isActiveAndEnabled()) continue;
            if (!wantDrag || h->WantsDrag()) return c.get();
        }
    }
    return nullptr;
}

InputField* UISystem::focusedInput() const {
    InputField* f = focused_.get();
    return f && f->isFocused() && f->isActiveAndEnabled() ? f : nullptr;
}

void UISystem::Route(World& w, Input& input) {
    for (const PointerEvent& e : input.pointerEvents()) {
        Vector2 delta = e.position - pointer_.position;
        pointer_.position = e.position;
        pointer_.delta = delta;
        pointer_.pointerId = e.pointerId;
        if (e.type == PointerEvent::Down) {
            GameObject* hit = Raycast(e.position);
            Component* handler = HandlerFor(hit, false);
            // The old field ends its edit before the new handler hears of the press. Pressing the
            // focused field again leaves it focused.
            if (InputField* f = focused_.get(); f && f != handler) f->DeactivateInputField();
            pressed_ = handler;
            auto* ph = dynamic_cast<PointerHandler*>(handler);
            // A button inside a scroll area becomes `pressed_` while the scroll area becomes
            // `dragTarget_`; a handler that wants drags itself takes both parts.
            dragTarget_ = ph && ph->WantsDrag() ? handler : HandlerFor(hit, true);
            pointer_.pressPosition = e.position;
            pointer_.dragging = false;
            pointer_.delta = {};
            if (ph) ph->OnPointerDown(pointer_);
            if (auto* f = dynamic_cast<InputField*>(handler)) focused_ = f;
        } else if (e.type == PointerEvent::Move) {
            Component* dt = dragTarget_.get();
            auto* dh = dynamic_cast<PointerHandler*>(dt);
            if (!dh) continue;
            bool own = dt == pressed_.get();
            if (!pointer_.dragging) {
                float dist = Vector2::Distance(e.position, pointer_.pressPosition);
                // The pressed element follows every move; a scroll area above it waits for a real
                // drag.
                if (!own && dist < dragThreshold) continue;
                pointer_.dragging = true;
                dh->OnBeginDrag(pointer_);
            }
            dh->OnDrag(pointer_);
        } else {
            Component* pc = pressed_.get();
            auto* ph = dynamic_cast<PointerHandler*>(pc);
            bool wasDragging = pointer_.dragging;
            if (ph) ph->OnPointerUp(pointer_);
            if (auto* dh = dynamic_cast<PointerHandler*>(dragTarget_.get()); dh && wasDragging)
                dh->OnEndDrag(pointer_);
            // A drag taken over by another element cancels the click, so scrolling a list does not
            // press the row under the finger. An element that was dragging itself can still be
            // clicked.
            bool dragAway = wasDragging && dragTarget_.get() != pc;
            if (ph && pc->isActiveAndEnabled() && !dragAway) {
                GameObject* hit = Raycast(e.position);
                if (HandlerFor(hit, false) == pc) ph->OnPointerClick(pointer_);
            }
            // With both cleared, moves that arrive without a press find no target and are ignored.
            pressed_.Reset();
            dragTarget_.Reset();
            pointer_.dragging = false;
        }
    }
    // Runs after the pointer events, so a press in this frame settles the focus before the typed
    // text is delivered. Enter and Escape come last, so the edit ends with that text included.
    if (InputField* f = focusedInput()) {
        if (!input.inputString().empty()) f->AppendText(input.inputString());
        if (input.GetKeyDown(Key::Backspace))
            f->Backspace();
        else if (input.GetKey(Key::Backspace))
            f->HoldBackspace(w.time().unscaledDeltaTime);
        if (input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Escape))
            f->DeactivateInputField();
    }
}

}  // namespace qv

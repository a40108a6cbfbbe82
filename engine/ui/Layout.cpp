/*
 * Measures and positions the children of layout groups. Arrange filters the children, works out
 * their sizes, shares out spare room and writes anchors, size and position through Place.
 * Measuring is recursive: Layout::PreferredSize asks a nested group, which asks the same function
 * about its own children. Group coordinates run down from the top-left corner, and Place flips
 * them to the upward y axis of the rectangles.
 */
#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace qv {

namespace {

// Keeps sibling order, which is the order of placement. Inactive children, those without a
// RectTransform and those with ignoreLayout take up no room and no spacing.
std::vector<RectTransform*> LayoutChildren(RectTransform& self) {
    std::vector<RectTransform*> out;
    for (Transform* t : self.gameObject()->transform().children()) {
        GameObject* go = t->gameObject();
        if (!go->activeSelf()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = go->GetComponent<LayoutElement>(); le && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Relies on the anchors being numbered row by row from the upper left: value 5 gives 1 here
// (right) and 0.5 in AlignY (middle).
float AlignX(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
float AlignY(TextAnchor a) {
    return 1.0f - float(int(a) / 3) * 0.5f;
}

// Puts a child's rectangle at (x, yTop) measured from the group's top-left corner.
void Place(RectTransform& self, RectTransform& child, float x, float yTop, float w, float h) {
    Rect pr = self.rect();
    // With both anchors on one point the parent adds nothing to the size, so sizeDelta is the full
    // size. The child's rect() changes only when its own Layout runs.
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = {w, h};
    // Anchored position is the pivot relative to the top-left anchor.
    child.anchoredPosition = {x + w * child.pivot.x, -(yTop + h * (1 - child.pivot.y))};
    (void)pr;
}

}  // namespace

Vector2 Layout::PreferredSize(RectTransform& rt, float widthHint) {
    GameObject* go = rt.gameObject();
    Vector2 s = rt.sizeDelta;
    // A group takes precedence over a text on the same object; with neither, sizeDelta stands in
    // as the wish.
    if (auto* g = go->GetComponent<LayoutGroup>())
        s = g->PreferredSize(rt);
    else if (auto* t = go->GetComponent<Text>())
        s = t->PreferredSize(widthHint > 0 ? widthHint : rt.rect().width);
    // Negative means unset, so 0 is a real preference. Minimums come last and win: preferred 50
    // with minimum 80 gives 80.
    if (auto* le = go->GetComponent<LayoutElement>()) {
        if (le->preferredWidth >= 0) s.x = le->preferredWidth;
        if (le->preferredHeight >= 0) s.y = le->preferredHeight;
        if (le->minWidth >= 0) s.x = std::max(s.x, le->minWidth);
        if (le->minHeight >= 0) s.y = std::max(s.y, le->minHeight);
    }
    return s;
}

// Heights are measured in a first pass because the spare room and the starting y depend on their
// total.
void VerticalLayoutGroup::Arrange(RectTransform& self) {
    auto kids = LayoutChildren(self);
    Rect r = self.rect();
    float innerW = r.width - padding.left - padding.right;
    std::vector<float> hs;
    float total = 0;
    for (RectTransform* c : kids) {
        float w = childControlWidth || childForceExpandWidth ? innerW : c->rect().width;
        // The width is settled first, since a wrapped text's height depends on it.
        float h = childControlHeight ? Layout::PreferredSize(*c, w).y : c->rect().height;
        hs.push_back(h);
        total += h;
    }
    // The empty case is tested because size() is unsigned and 0 - 1 would wrap to a huge count.
    total += spacing * (kids.empty() ? 0 : kids.size() - 1);
    float innerH = r.height - padding.top - padding.bottom;
    // Three children totalling 240 with spacing, in an inner height of 300, each get 20 more.
    float extra = childForceExpandHeight && childControlHeight && !kids.empty() && innerH > total
                      ? (innerH - total) / kids.size()
                      : 0;
    // Once the spare room is shared out the column is full and alignment has nothing to move.
    // Otherwise y runs downwards, hence 1 - AlignY: 0 for the upper row, 1 for the lower.
    float y = padding.top + (extra == 0 ? (innerH - total) * (1 - AlignY(childAlignment)) : 0);
    // A column taller than the group starts at the top padding and overflows at the bottom,
    // whatever the alignment.
    if (y < padding.top) y = padding.top;
    for (size_t i = 0; i < kids.size(); ++i) {
        RectTransform* c = kids[i];
        float w = childControlWidth || childForceExpandWidth ? innerW : c->rect().width;
        float h = hs[i] + extra;
        float x = padding.left + (innerW - w) * AlignX(childAlignment);
        Place(self, *c, x, y, w, h);
        y += h + spacing;
    }
}

Vector2 VerticalLayoutGroup::PreferredSize(RectTransform& self) {
    auto kids = LayoutChildren(self);
    float innerW = self.rect().width - padding.left - padding.right;
    float h = padding.top + padding.bottom, w = 0;
    for (RectTransform* c : kids) {
        // The preferred width counts even when the group does not control widths; only the height
        // follows its control flag.
        Vector2 p = Layout::PreferredSize(*c, innerW);
        h += childControlHeight ? p.y : c->rect().height;
        w = std::max(w, p.x);
    }
    h += spacing * (kids.empty() ? 0 : kids.size() - 1);
    return {w + padding.left + padding.right, h};
}

void HorizontalLayoutGroup::Arrange(RectTransform& self) {
    auto kids = LayoutChildren(self);
    Rect r = self.rect();
    float innerH = r.height - padding.top - padding.bottom;
    std::vector<float> ws;
    float total = 0;
    for (RectTransform* c : kids) {
        // Measured without a width hint, so a text child falls back to the width of its current
        // rectangle.
        float w = childControlWidth ? Layout::PreferredSize(*c).x : c->rect().width;
        ws.push_back(w);
        total += w;
    }
    total += spacing * (kids.empty() ? 0 : kids.size() - 1);
    float innerW = r.width - padding.left - padding.right;
    float extra = childForceExpandWidth && childControlWidth && !kids.empty() && innerW > total
                      ? (innerW - total) / kids.size()
                      : 0;
    float x =
        padding.left + (extra == 0 ? std::max(0.0f, (innerW - total) * AlignX(childAlignment)) : 0);
    for (size_t i = 0; i < kids.size(); ++i) {
        RectTransform* c = kids[i];
        float h = childControlHeight || childForceExpandHeight ? innerH : c->rect().height;
        float w = ws[i] + extra;
        // Each child is aligned vertically on its own; a child as tall as the inner height stays
        // at the top padding.
        float y = padding.top + (innerH - h) * (1 - AlignY(childAlignment));
        Place(self, *c, x, y, w, h);
        x += w + spacing;
    }
}

Vector2 HorizontalLayoutGroup::PreferredSize(RectTransform& self) {
    auto kids = LayoutChildren(self);
    float w = padding.left + padding.right, h = 0;
    for (RectTransform* c : kids) {
        Vector2 p = Layout::PreferredSize(*c);
        w += childControlWidth ? p.x : c->rect().width;
        h = std::max(h, p.y);
    }
    w += spacing * (kids.empty() ? 0 : kids.size() - 1);
    return {w, h + padding.top + padding.bottom};
}

int GridLayoutGroup::Columns(float width) const {
    if (columns > 0) return columns;
    float inner = width - padding.left - padding.right;
    // The last column needs no gap after it, so one spacing is added before dividing: inner 320
    // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The result is at least 1, which the
    // divisions by the column count rely on.
    return std::max(
        1, static_cast<int>((inner + cellSpacing.x) / std::max(1.0f, cellSize.x + cellSpacing.x)));
}

void GridLayoutGroup::Arrange(RectTransform& self) {
    auto kids = LayoutChildren(self);
    int cols = Columns(self.rect().width);
    for (size_t i = 0; i < kids.size(); ++i) {
        // Fills row by row: with 3 columns, child 4 lands in column 1 of row 1, counting from 0.
        int cx = static_cast<int>(i) % cols, cy = static_cast<int>(i) / cols;
        Place(self, *kids[i], padding.left + cx * (cellSize.x + cellSpacing.x),
              padding.top + cy * (cellSize.y + cellSpacing.y), cellSize.x, cellSize.y);
    }
}

Vector2 GridLayoutGroup::PreferredSize(RectTransform& self) {
    auto kids = LayoutChildren(self);
    int cols = Columns(self.rect().width);
    // Rounds up, so 7 children in 3 columns take 3 rows.
    int rows = kids.empty() ? 0 : (static_cast<int>(kids.size()) + cols - 1) / cols;
    return {
        padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * cellSpacing.x,
        padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * cellSpacing.y};
}

}  // namespace qv

/*
 * Runs UI components inside a World and checks what comes of scripted input. Most tests build
 * rectangles under one canvas, step the world so it can be laid out, queue pointer, key or text
 * events and step again before reading counters, positions or text. Queued input has no effect
 * until a step handles it, and a change to the tree or to a layout value is likewise checked only
 * after a further step. Time moves in fixed steps of 1/60 second, so waits and repeat rates are
 * counted in frames.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"

using namespace qv;

class UITest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the world must stay above the two references,
    // which are bound to systems created inside it.
    World world;
    Input& input = world.AddSystem<Input>();
    UISystem& ui = world.AddSystem<UISystem>();
    GameObject* canvas = nullptr;
    void SetUp() override {
        input.SetScreenSize(480, 800);
        ui.buildDrawList = true;
        canvas = CreateCanvas(world, "Canvas");
        // The empty canvas goes through one step first, so whatever a test adds arrives in a tree
        // that has already been processed.
        world.Step(1.0f / 60);
    }
    void Frame() { world.Step(1.0f / 60); }
    // Reference units and screen pixels agree at 480 × 800; (0,0) is the centre.
    static Vector2 Screen(Vector2 canvasPos) { return {canvasPos.x + 240, canvasPos.y + 400}; }
    // Press and release are queued together and handled in one step, so a click must not depend on
    // a frame passing between them. The step is included, so callers can check the result at once.
    void Tap(Vector2 canvasPos) {
        input.QueuePointer(PointerEvent::Down, Screen(canvasPos));
        input.QueuePointer(PointerEvent::Up, Screen(canvasPos));
        Frame();
    }
    // Builds a centred button whose image is on the same object. The listener holds a reference to
    // clicks, so the counter must live as long as the button can still be clicked.
    Button* MakeButton(const std::string& name, Vector2 pos, Vector2 size, int& clicks) {
        RectTransform* rt = CreateUIRect(world, name, &canvas->transform(), pos, size);
        auto* img = rt->gameObject()->AddComponent<UIImage>();
        auto* b = rt->gameObject()->AddComponent<Button>();
        b->targetGraphic = img;
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
};

// Below spans x from -100 to 100 and Above, made later and so on top, from 0 to 100. A tap at x 60
// is inside both, one at x -80 only inside Below.
TEST_F(UITest, TapGoesToTopmostButtonOnly) {
    int below = 0, above = 0;
    MakeButton("Below", {0, 0}, {200, 100}, below);
    Button* top = MakeButton("Above", {50, 0}, {100, 100}, above);
    Frame();
    Tap({60, 10});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    Tap({-80, 10});
    EXPECT_EQ(below, 1);
    top->interactable = false;  // a switched-off button still blocks, but does not click
    Tap({60, 10});
    EXPECT_EQ(above, 1);
    Tap({400, 400});  // nothing there
    // The sum also shows that Below did not receive the tap that the switched-off button blocked.
    EXPECT_EQ(below + above, 2);
}

// The button reaches up to y 50 and the release is at y 150. All three events fall in one frame,
// so the release position must be judged by itself and not by what was pressed.
TEST_F(UITest, ReleaseOutsideIsNoClick) {
    int clicks = 0;
    MakeButton("B", {0, 0}, {100, 100}, clicks);
    Frame();
    input.QueuePointer(PointerEvent::Down, Screen({0, 0}));
    input.QueuePointer(PointerEvent::Move, Screen({0, 150}));
    input.QueuePointer(PointerEvent::Up, Screen({0, 150}));
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UITest, CanvasScalesReferenceLayoutToScreen) {
    int clicks = 0;
    MakeButton("B", {0, 300}, {100, 100}, clicks);
    input.SetScreenSize(960, 1600);  // twice the reference
    Frame();
    // At scale 2 the button's centre, 300 units above the middle, lies 600 pixels above the screen
    // centre at (480, 800). The extra 20 pixels are 10 units, well within its half size of 50.
    input.QueuePointer(PointerEvent::Down, {480 + 20, 800 + 600 + 20});
    input.QueuePointer(PointerEvent::Up, {480 + 20, 800 + 600 + 20});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 2.0f);
}

TEST_F(UITest, TouchAreaReportsPressDragRelease) {
    RectTransform* rt = CreateUIStretch(world, "Touch", &canvas->transform());
    // A fully transparent image still takes touches, so an invisible area can cover the whole
    // screen.
    rt->gameObject()->AddComponent<UIImage>()->color = Color::clear();
    auto* area = rt->gameObject()->AddComponent<TouchArea>();
    // One list for all three events, so the comparison checks their order as well as their
    // positions. A press at pixel 100 must be reported as 100, not as an offset from the canvas
    // centre.
    std::vector<std::string> log;
    area->onPress.AddListener(
        [&](Vector2 p) { log.push_back("press " + std::to_string(int(p.x))); });
    area->onDrag.AddListener([&](Vector2 p) { log.push_back("drag " + std::to_string(int(p.x))); });
    area->onRelease.AddListener(
        [&](Vector2 p) { log.push_back("release " + std::to_string(int(p.x))); });
    Frame();
    input.QueuePointer(PointerEvent::Down, {100, 100});
    input.QueuePointer(PointerEvent::Move, {103, 100});  // below the drag threshold: still reported
    input.QueuePointer(PointerEvent::Up, {103, 100});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"press 100", "drag 103", "release 103"}));
}

TEST_F(UITest, FilledImageCoversItsFraction) {
    struct Case {
        UIImage::FillMethod method;
        float amount;
    };
    for (Case c :
         {Case{UIImage::FillMethod::Horizontal, 0.6f}, Case{UIImage::FillMethod::Vertical, 0.25f},
          Case{UIImage::FillMethod::Radial360, 0.6f}, Case{UIImage::FillMethod::Radial360, 0.1f}}) {
        UIImage img;
        img.type = UIImage::Type::Filled;
        img.fillMethod = c.method;
        img.fillAmount = c.amount;
        UIMesh mesh;
        img.PopulateMesh(mesh, {0, 0, 100, 100});
        double area = 0;
        // Adding 2 to i, rather than taking 2 from the size, keeps an empty index list from
        // wrapping the unsigned count.
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            Vector2 a = mesh.vertices[mesh.indices[i]].position,
                    b = mesh.vertices[mesh.indices[i + 1]].position,
                    d = mesh.vertices[mesh.indices[i + 2]].position;
            // Half the cross product of two edges is the triangle's area. The absolute value makes
            // the winding irrelevant, but overlapping triangles would count twice.
            area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5;
        }
        // A radial fill of a square sweeps angle, not area: allow for the corners.
        EXPECT_NEAR(area / 10000.0, c.amount,
                    c.method == UIImage::FillMethod::Radial360 ? 0.08 : 1e-4);
    }
}

TEST_F(UITest, SliderFollowsPointerAndNotifies) {
    RectTransform* rt = CreateUIRect(world, "Slider", &canvas->transform(), {0, 0}, {200, 40});
    rt->gameObject()->AddComponent<UIImage>();
    auto* s = rt->gameObject()->AddComponent<Slider>();
    // Starts outside the slider's range, so a notification that never came cannot pass for a
    // value.
    float seen = -1;
    s->onValueChanged.AddListener([&](float v) { seen = v; });
    Frame();
    // The slider is 200 wide and starts at x -100, so the pointer at x 50 is 150 / 200 = 0.75
    // along. The press alone must set the value, before any move.
    input.QueuePointer(PointerEvent::Down, Screen({-100 + 150, 0}));  // 75 % along
    Frame();
    EXPECT_NEAR(s->value(), 0.75f, 1e-3);
    EXPECT_NEAR(seen, 0.75f, 1e-3);
    // Far beyond the left end: the drag goes on outside the slider's own rectangle and the value
    // stops at exactly 0.
    input.QueuePointer(PointerEvent::Move, Screen({-500, 0}));
    input.QueuePointer(PointerEvent::Up, Screen({-500, 0}));
    Frame();
    EXPECT_EQ(s->value(), 0.0f);
}

TEST_F(UITest, VerticalLayoutStacksPreferredHeights) {
    RectTransform* list = CreateUIRect(world, "List", &canvas->transform(), {0, 0}, {300, 600});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->childControlHeight = true;
    group->childControlWidth = true;
    std::vector<RectTransform*> rows;
    for (float h : {80.0f, 160.0f, 80.0f}) {
        // Rows start as 10 × 10, so the sizes checked below can only come from the layout group.
        RectTransform* row =
            CreateUIRect(world, "Row", &list->gameObject()->transform(), {}, {10, 10});
        row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = h;
        rows.push_back(row);
    }
    Frame();
    // Tops at 300, 210, 40 in the list's space (its pivot is the centre).
    auto top = [](RectTransform* r) {
        // Adding the rectangle's upper edge to the position gives the top whatever the row's pivot
        // is.
        return r->gameObject()->transform().localPosition().y + r->rect().yMax();
    };
    EXPECT_NEAR(top(rows[0]), 300, 1e-3);
    // The list's top is at 300; less the first row's 80 and the spacing of 10 that leaves 210, and
    // less 160 and 10 more it leaves 40.
    EXPECT_NEAR(top(rows[1]), 210, 1e-3);
    EXPECT_NEAR(top(rows[2]), 40, 1e-3);
    EXPECT_NEAR(rows[1]->rect().width, 300, 1e-3);
    rows[1]->gameObject()->GetComponent<LayoutElement>()->preferredHeight =
        80;  // an animated row shrinking
    Frame();
    // With the middle row down to 80, the last top is 210 - 80 - 10 = 120. Changing the preferred
    // height is enough; no rebuild is asked for.
    EXPECT_NEAR(top(rows[2]), 120, 1e-3);
}

TEST_F(UITest, ScrollAreaRubberBandsBackAndDecelerates) {
    RectTransform* view = CreateUIRect(world, "View", &canvas->transform(), {0, 0}, {300, 400});
    view->gameObject()->AddComponent<UIImage>();
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content =
        CreateUIRect(world, "Content", &view->gameObject()->transform(), {0, 0}, {300, 1200});
    // Anchor and pivot are both at the top edge, so an anchored y of 0 means the content's top
    // meets the view's top, and positive values scroll towards its end.
    content->anchorMin = content->anchorMax = {0.5f, 1};
    content->pivot = {0.5f, 1};
    content->anchoredPosition = {0, 0};
    scroll->content = content;
    Frame();
    // Pull down past the top edge: the content follows less than the finger.
    input.QueuePointer(PointerEvent::Down, Screen({0, 0}));
    input.QueuePointer(PointerEvent::Move, Screen({0, -100}));
    Frame();
    float pulled = content->anchoredPosition.y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -100);
    input.QueuePointer(PointerEvent::Up, Screen({0, -100}));
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1.0f);  // back at the edge
    // A fling upwards keeps moving, then slows to a stop inside the content.
    input.QueuePointer(PointerEvent::Down, Screen({0, 0}));
    Frame();
    // One move per frame, 30 units each, gives the scroll area a steady speed over several frames
    // to carry on from at release.
    for (int i = 1; i <= 5; ++i) {
        input.QueuePointer(PointerEvent::Move, Screen({0, i * 30.0f}));
        Frame();
    }
    input.QueuePointer(PointerEvent::Up, Screen({0, 150}));
    Frame();
    float released = content->anchoredPosition.y;
    EXPECT_GT(scroll->velocity.y, 0);
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_GT(content->anchoredPosition.y, released);
    // Exact zero: the slowing must end in a full stop and not just creep ever closer to it.
    EXPECT_EQ(scroll->velocity.y, 0);
    // Content of 1200 in a view of 400 leaves 800 to scroll, plus one unit of tolerance.
    EXPECT_LE(content->anchoredPosition.y, 800 + 1);
}

TEST_F(UITest, StackedBodiesFallIntoPlace) {
    RectTransform* stack =
        CreateUIRect(world, "Stack", &canvas->transform(), {0, -300}, {100, 400});
    std::vector<RectTransform*> buttons;
    for (float y : {0.0f, 120.0f, 240.0f}) {
        RectTransform* b =
            CreateUIRect(world, "Btn", &stack->gameObject()->transform(), {0, y}, {100, 100});
        // With the pivot at the bottom edge, a button's local y is the height it stands at.
        b->pivot = {0.5f, 0};
        b->gameObject()->AddComponent<UIBody2D>();
        buttons.push_back(b);
    }
    Frame();
    // The buttons are 100 high and start 20 apart. Once the lowest is gone, the second must come
    // to rest at 0, where that one stood, and the third on top of it at 100.
    world.Destroy(buttons[0]->gameObject());
    Frame();
    for (int i = 1; i < 3; ++i)
        buttons[i]->gameObject()->GetComponent<UIBody2D>()->AddForce({1, -7000});
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(buttons[1]->gameObject()->transform().localPosition().y, 0, 0.5f);
    EXPECT_NEAR(buttons[2]->gameObject()->transform().localPosition().y, 100, 0.5f);
}

TEST_F(UITest, InputFieldTypesWhenFocused) {
    RectTransform* rt = CreateUIRect(world, "Name", &canvas->transform(), {0, 0}, {300, 60});
    rt->gameObject()->AddComponent<UIImage>();
    auto* field = rt->gameObject()->AddComponent<InputField>();
    field->characterLimit = 5;
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
    // Nothing has focus yet, so this text must be dropped and not kept for the field that is
    // tapped later.
    input.QueueText("ignored");
    Frame();
    EXPECT_EQ(field->text(), "");
    Tap({0, 0});
    input.QueueText("héllo world\n");
    Frame();
    // The limit counts characters, not bytes: these five take six bytes in UTF-8. The newline is
    // not kept and does not end the editing either, since Backspace still works next.
    EXPECT_EQ(field->text(), "héllo");
    input.QueueKey(Key::Backspace, true);
    Frame();
    input.QueueKey(Key::Backspace, false);
    // Enter ends the editing: the listener gets the final text and the field gives up focus.
    input.QueueKey(Key::Enter, true);
    Frame();
    EXPECT_EQ(field->text(), "héll");
    EXPECT_EQ(ended, "héll");
    EXPECT_FALSE(field->isFocused());
}

// A held Backspace repeats after a short delay; a text longer than its field shows the end
// where the caret is while editing, and the start afterwards, never more than the box holds.
TEST_F(UITest, HeldBackspaceRepeatsAndALongTextShowsTheCaretEnd) {
    RectTransform* rt = CreateUIRect(world, "Path", &canvas->transform(), {0, 0}, {300, 60});
    rt->gameObject()->AddComponent<UIImage>();
    auto* field = rt->gameObject()->AddComponent<InputField>();
    Text* shown =
        CreateUIStretch(world, "Text", &rt->transform())->gameObject()->AddComponent<Text>();
    field->textComponent = shown;
    // 142 characters, far too long for a field 300 wide, with a recognisable start and end to
    // search for.
    const std::string path = "/home/player/" + std::string(120, 'p') + "/face.png";
    Tap({0, 0});
    input.QueueText(path);
    Frame();
    // The field keeps the whole path; only the text component showing it is cut to fit.
    ASSERT_EQ(field->text(), path);
    const std::string visible = shown->text;
    EXPECT_NE(visible.find("face.png"), std::string::npos) << visible;
    EXPECT_LE(shown->PreferredSize(-1).x, 300);

    input.QueueKey(Key::Backspace, true);
    for (int i = 0; i < 60; ++i) Frame();  // one second held
    input.QueueKey(Key::Backspace, false);
    Frame();
    const int removed = static_cast<int>(path.size() - field->text().size());
    EXPECT_NEAR(removed, 1 + 10, 1);  // the press, then every 0.05 s after 0.5 s
    for (int i = 0; i < 30; ++i) Frame();
    // Half a second after the release the count is unchanged, so letting go of the key really
    // stops the repeat.
    EXPECT_EQ(path.size() - field->text().size(), size_t(removed));

    input.QueueKey(Key::Enter, true);
    Frame();
    // Searching backwards from position 0 can match only there, so this tests that the shown text
    // begins with the folder.
    EXPECT_EQ(shown->text.rfind("/home/player/", 0), 0u) << shown->text;
    EXPECT_LE(shown->PreferredSize(-1).x, 300);
}

// The walk keeps what it found about the object tree between passes; every change to the
// tree (a new component, a new parent, a new order, a destroyed object) must reach it.
TEST_F(UITest, ChangesToTheTreeReachTheLayoutAndTheTaps) {
    int clicks = 0;
    Button* b = MakeButton("B", {0, 0}, {100, 100}, clicks);
    GameObject* panel =
        CreateUIRect(world, "Panel", &canvas->transform(), {150, 0}, {100, 100})->gameObject();
    Frame();
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);

    // Moved under a panel on the right: the button's position is now the panel's.
    b->transform().SetParent(&panel->transform(), false);
    Frame();
    // The old place must be dead now; a remembered position would still count a click here.
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    Tap({150, 0});
    EXPECT_EQ(clicks, 2);

    // A cover added on top later swallows the tap; put first in order, it no longer covers.
    RectTransform* cover = CreateUIRect(world, "Cover", &canvas->transform(), {150, 0}, {300, 300});
    Frame();
    // The image is added a frame after its object, so the new component must be noticed on an
    // object the walk already knows.
    cover->gameObject()->AddComponent<UIImage>();
    Frame();
    Tap({150, 0});
    EXPECT_EQ(clicks, 2);
    // Siblings later in the order lie on top, so being first puts the cover beneath the panel and
    // its button.
    cover->transform().SetAsFirstSibling();
    Frame();
    Tap({150, 0});
    EXPECT_EQ(clicks, 3);

    // Destroyed, the button is neither laid out nor hit.
    Destroy(b->gameObject());
    Frame();
    Tap({150, 0});
    EXPECT_EQ(clicks, 3);
}

// The walk's lists follow only the canvases' trees; a canvas made later, and a button moved in
// from the rest of the scene, must still be found.
TEST_F(UITest, LateCanvasAndButtonMovedInFromTheSceneAreFound) {
    int early = 0, late = 0;
    GameObject* scene = world.CreateObject("Track");
    Button* moved = MakeButton("Moved", {-150, 0}, {100, 100}, early);
    // The button now hangs under a plain object with no canvas above it, so it must not react
    // although its rectangle is unchanged.
    moved->transform().SetParent(&scene->transform(), false);
    Frame();
    Tap({-150, 0});
    EXPECT_EQ(early, 0);

    // The button's own offset is kept on reparenting, so under the canvas it is back at x -150.
    moved->transform().SetParent(&canvas->transform(), false);
    Frame();
    Tap({-150, 0});
    EXPECT_EQ(early, 1);

    GameObject* top = CreateCanvas(world, "Top", 5);
    // The new canvas goes through a frame while still empty, so its button arrives as a later
    // change.
    Frame();
    RectTransform* rt = CreateUIRect(world, "Late", &top->transform(), {150, 0}, {100, 100});
    rt->gameObject()->AddComponent<UIImage>();
    // No target graphic is set here; the image on the same object is enough for the click to land.
    rt->gameObject()->AddComponent<Button>()->onClick.AddListener([&late] { ++late; });
    // A change outside the canvases comes right after the button's arrival and must not hide it
    // from the walk.
    world.CreateObject("Coin", &scene->transform());
    Frame();
    Tap({150, 0});
    EXPECT_EQ(late, 1);
}

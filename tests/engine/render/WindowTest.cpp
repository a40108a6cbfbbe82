/*
 * Checks a headless window, which is fed by injected events, and a window with a real GL context,
 * whose case is skipped when there is no display or creation fails. Both also confirm that
 * CreateRenderDevice picks a device to match the window.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/RenderDevice.h"
#include "engine/render/Window.h"

namespace qv {
namespace {

TEST(HeadlessWindow, KeepsItsSizesAndDeliversInjectedEventsInOrder) {
    WindowConfig cfg;
    cfg.headless = true;
    auto w = Window::Create(cfg);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->headless());
    EXPECT_FALSE(w->hasGLContext());
    // The config sets no size, so 540 x 900 are its defaults.
    EXPECT_EQ(w->drawableWidth(), 540);
    EXPECT_EQ(w->drawableHeight(), 900);
    EXPECT_TRUE(CreateRenderDevice(*w)->headless());

    WindowEvent down;
    down.type = WindowEventType::PointerDown;
    down.position = {100, 200};
    WindowEvent key;
    key.type = WindowEventType::KeyDown;
    key.key = Key::Escape;
    w->PushEvent(down);
    w->PushEvent(key);
    // The Resize event queues behind the two pushed before it, which makes three.
    w->SetSize(480, 800);
    std::vector<WindowEvent> events;
    w->PollEvents(events);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, WindowEventType::PointerDown);
    EXPECT_EQ(events[0].position, Vector2(100, 200));
    EXPECT_EQ(events[1].key, Key::Escape);
    EXPECT_EQ(events[2].type, WindowEventType::Resize);
    EXPECT_EQ(events[2].width, 480);
    EXPECT_EQ(w->drawableHeight(), 800);
    // Emptied first, so that anything found after the next poll would be an event delivered twice.
    events.clear();
    w->PollEvents(events);
    EXPECT_TRUE(events.empty());
    w->Present();  // never waits or fails without a window
}

TEST(GLWindow, OpensWithACoreContextAndADrawableSize) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    WindowConfig cfg;
    cfg.width = 300;
    cfg.height = 500;
    cfg.vsync = false;
    cfg.targetFrameRate = 60;
    std::string error;
    auto w = Window::Create(cfg, &error);
    if (!w) GTEST_SKIP() << error;
    EXPECT_TRUE(w->hasGLContext());
    // At least, not exactly: a high-density display can have more pixels than window units.
    EXPECT_GE(w->drawableWidth(), 300);
    EXPECT_GE(w->drawableHeight(), 500);
    EXPECT_FALSE(CreateRenderDevice(*w)->headless());
    std::vector<WindowEvent> events;
    w->PollEvents(events);
    for (int i = 0; i < 3; ++i) w->Present();
}

}  // namespace
}  // namespace qv

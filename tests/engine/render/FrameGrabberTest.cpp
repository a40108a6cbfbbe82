// Reading the window back for recordings: both ways (the reader thread with its own
// context, and pixel buffers mapped on the caller's thread) must give the same frames.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/render/FrameGrabber.h"
#include "engine/render/GLWorkerContext.h"
#include "engine/render/Window.h"

namespace qv {
namespace {

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

class FrameGrabberTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        WindowConfig cfg;
        cfg.width = 96;
        cfg.height = 160;
        cfg.vsync = false;
        std::string error;
        window = Window::Create(cfg, &error);
        if (!window) GTEST_SKIP() << error;
        w = window->drawableWidth();
        h = window->drawableHeight();
        grabber =
            std::make_unique<FrameGrabber>(GetParam() ? window->CreateWorkerContext() : nullptr);
        ASSERT_EQ(grabber->threaded(), GetParam());
    }
    void TearDown() override { grabber.reset(); }

    // The back buffer: `bottom` below the middle row, `top` from it up.
    void Paint(Rgb top, Rgb bottom) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(top.r / 255.f, top.g / 255.f, top.b / 255.f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);  // left on, as a renderer might: the grab must not care
        glScissor(0, 0, w, h / 2);
        glClearColor(bottom.r / 255.f, bottom.g / 255.f, bottom.b / 255.f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Paints and grabs frame after frame until a read comes back (bounded).
    bool GrabOne(Rgb top, Rgb bottom, int gw, int gh) {
        for (int i = 0; i < 50; ++i) {
            Paint(top, bottom);
            if (grabber->Grab(gw, gh, out, &fw, &fh)) return true;
            glDisable(GL_SCISSOR_TEST);
            window->Present();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    static bool Is(const uint8_t* p, Rgb c) {
        return p[0] == c.r && p[1] == c.g && p[2] == c.b && p[3] == 255;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<FrameGrabber> grabber;
    int w = 0, h = 0, fw = 0, fh = 0;
    std::vector<uint8_t> out;
};

TEST_P(FrameGrabberTest, GivesRgbaRowsBottomUpAtTheAskedSize) {
    ASSERT_TRUE(GrabOne(kRed, kBlue, w, h));
    EXPECT_EQ(fw, w);
    EXPECT_EQ(fh, h);
    ASSERT_EQ(out.size(), static_cast<size_t>(w) * h * 4);
    EXPECT_TRUE(Is(out.data(), kBlue)) << +out[0] << "," << +out[1] << "," << +out[2];
    EXPECT_TRUE(Is(out.data() + out.size() - 4, kRed));

    // A smaller size (a resized window) comes back at that size, still bottom-up.
    bool small = false;
    for (int i = 0; i < 10 && !small; ++i)
        small = GrabOne(kGreen, kBlue, w / 2, h / 2) && fw == w / 2 && fh == h / 2;
    ASSERT_TRUE(small);
    ASSERT_EQ(out.size(), static_cast<size_t>(w / 2) * (h / 2) * 4);
    EXPECT_TRUE(Is(out.data(), kBlue));
}

TEST_P(FrameGrabberTest, ResetDropsTheReadsInFlight) {
    Paint(kGreen, kGreen);
    grabber->Grab(w, h, out, &fw, &fh);
    Paint(kGreen, kGreen);
    grabber->Grab(w, h, out, &fw, &fh);
    grabber->Reset();  // a pause: what was read before it must not come back after it
    ASSERT_TRUE(GrabOne(kRed, kRed, w, h));
    EXPECT_TRUE(Is(out.data(), kRed)) << +out[0] << "," << +out[1] << "," << +out[2];
}

INSTANTIATE_TEST_SUITE_P(ReadBack, FrameGrabberTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Threaded" : "Mapped"; });

}  // namespace
}  // namespace qv

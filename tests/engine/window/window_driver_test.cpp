// The windowed loop in an offscreen window: events pushed into SDL's queue reach the engine
// between frames, frames are drawn at the drawable size, and quitting or pausing stops frames.
#include "engine/window/window_driver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/screen.h"
#include "engine/renderer/renderer.h"
#include "engine/runtime/engine.h"
#include "engine/window/window.h"

namespace {

class WindowDriverTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 108;
    static constexpr int HEIGHT = 192;

    void SetUp() override {
        engine::Screen::Reset();
        engine::WindowOptions options;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.offscreen = true;
        std::string error;
        ASSERT_TRUE(window.Open(options, error)) << error;
        ASSERT_TRUE(renderer.Initialize(CARFACTORY_ASSETS_DIR, error)) << error;
        // Whatever SDL said about the new window is not part of these tests.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { engine::Screen::Reset(); }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event WindowNotice(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }

    engine::Window window;
    engine::Renderer renderer;
    engine::Engine engine{CARFACTORY_ASSETS_DIR};
};

TEST_F(WindowDriverTest, FeedsEventsToTheFrameAndTellsTheScreenItsSize) {
    EXPECT_TRUE(window.IsOffscreen());
    EXPECT_FALSE(window.HasVsync());
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 20;
    Push(press);

    engine::WindowRunLimits limits;
    limits.frames = 2;
    EXPECT_EQ(engine::WindowDriver(engine, window, renderer).Run(limits), 2);
    EXPECT_EQ(engine.GetTime().FrameCount(), 2u);
    EXPECT_EQ(engine::Screen::Width(), WIDTH);
    EXPECT_EQ(engine::Screen::Height(), HEIGHT);
    EXPECT_EQ(engine.Ui().ScreenSize(), engine::Vec2(WIDTH, HEIGHT));
    // Pressed in the first frame, held in the second; y counted from the bottom.
    const engine::Touch* touch = engine.GetInput().FindTouch(engine::Input::MOUSE_FINGER_ID);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->phase, engine::TouchPhase::Stationary);
    EXPECT_EQ(touch->position, engine::Vec2(10.5f, HEIGHT - 20.5f));
    // Frame times are measured but never exceed the clamp.
    EXPECT_GT(engine.GetTime().UnscaledDeltaTime(), 0.0f);
    EXPECT_LE(engine.GetTime().UnscaledDeltaTime(), engine::WindowDriver::MAX_FRAME_SECONDS);
}

TEST_F(WindowDriverTest, QuitStopsBeforeTheNextFrame) {
    Push(WindowNotice(SDL_WINDOWEVENT_CLOSE));
    engine::WindowRunLimits limits;
    limits.frames = 5;
    EXPECT_EQ(engine::WindowDriver(engine, window, renderer).Run(limits), 0);
    EXPECT_EQ(engine.GetTime().FrameCount(), 0u);
}

TEST_F(WindowDriverTest, NoFramesRunWhilePaused) {
    Push(WindowNotice(SDL_WINDOWEVENT_MINIMIZED));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    engine::WindowRunLimits limits;
    limits.frames = 5;
    EXPECT_EQ(engine::WindowDriver(engine, window, renderer).Run(limits), 0);
    EXPECT_TRUE(engine::Screen::IsPaused());

    // Back from the background: frames run again.
    Push(WindowNotice(SDL_WINDOWEVENT_RESTORED));
    limits.frames = 1;
    EXPECT_EQ(engine::WindowDriver(engine, window, renderer).Run(limits), 1);
    EXPECT_FALSE(engine::Screen::IsPaused());
}

}  // namespace

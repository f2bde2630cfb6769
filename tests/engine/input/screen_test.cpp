// Screen: settings with refused values, and the pause / resume notice.
#include "engine/input/screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/platform/log_capture.h"

namespace {

using engine::Screen;

// Screen keeps its state and listeners in statics shared by the whole program. Resetting before a
// test removes what others left behind. Resetting after it also drops listeners that captured the
// test's locals by reference, before a later notice could call them.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, PauseAndResumeAreRaisedOncePerChange) {
    std::vector<bool> seen;
    Screen::OnApplicationPause.Subscribe([&](bool paused) { seen.push_back(paused); });
    Screen::NotifyPause(false);  // already running: nothing
    Screen::NotifyPause(true);
    Screen::NotifyPause(true);  // repeated notice
    EXPECT_TRUE(Screen::IsPaused());
    Screen::NotifyPause(false);
    EXPECT_FALSE(Screen::IsPaused());
    Screen::NotifyPause(true);
    // Five notices hold only three changes, since the first repeats the running state and the
    // third repeats the pause.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST_F(ScreenTest, ResetRestoresDefaultsAndDropsListeners) {
    int calls = 0;
    Screen::OnApplicationPause.Subscribe([&](bool) { ++calls; });
    Screen::SetSize(720, 1280);
    Screen::SetTargetFrameRate(60);
    Screen::SetSleepTimeout(Screen::NEVER_SLEEP);
    // Gives the listener its one call and leaves the screen paused, so the reset has a pause to
    // clear.
    Screen::NotifyPause(true);
    Screen::Reset();
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::TargetFrameRate(), -1);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::SYSTEM_SETTING);
    EXPECT_FALSE(Screen::IsPaused());
    // After the reset this is a real change from running to paused, so the count can stay at 1
    // only because the listener is gone. It also shows that the reset itself raised no notice.
    Screen::NotifyPause(true);
    EXPECT_EQ(calls, 1) << "the listener from before the reset is gone";
}

TEST_F(ScreenTest, InvalidValuesAreRefusedWithAWarningAndTheOldValueKept) {
    platform_test::LogCapture log;
    Screen::SetSize(720, 1280);
    Screen::SetTargetFrameRate(60);
    Screen::SetSleepTimeout(30);
    Screen::SetSize(0, 1280);
    Screen::SetSize(720, -5);
    Screen::SetTargetFrameRate(0);
    Screen::SetTargetFrameRate(-7);
    Screen::SetSleepTimeout(0);
    Screen::SetSleepTimeout(-3);
    // One warning for each of the six refused calls above; a single bad dimension is enough to
    // refuse a whole size.
    EXPECT_EQ(log.Lines().size(), 6u);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.level, engine::LogLevel::Warning) << line.text;
    }
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 1280);
    EXPECT_EQ(Screen::TargetFrameRate(), 60);
    EXPECT_EQ(Screen::SleepTimeout(), 30);
    // The special values are accepted.
    Screen::SetTargetFrameRate(-1);
    Screen::SetSleepTimeout(Screen::NEVER_SLEEP);
    EXPECT_EQ(Screen::TargetFrameRate(), -1);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::NEVER_SLEEP);
    // Still six: -1 passes as a frame rate although -7 was refused, and NEVER_SLEEP passes too.
    EXPECT_EQ(log.Lines().size(), 6u);
}

}  // namespace

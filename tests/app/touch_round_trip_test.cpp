// What the fingers did, recorded, replays the run: the same taps on the same objects, the same
// clicks, the same swipe values frame by frame, and a recording of the replay that is the
// recording itself. Also at another screen size.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/reference_screen.h"
#include "app/screen_locator.h"
#include "app/touch_script.h"
#include "tests/app/touch_scene.h"

namespace {

struct Outcome {
    int taps = 0;
    float boxHeight = 0.0f;
    int clicks = 0;
    float swiped = 0.0f;
    std::string recording;
};

Outcome Observe(const fixtures::TouchScene& scene, const app::PlaySession& session) {
    return {scene.box->taps, scene.box->Node().LocalPosition().y, scene.button->clicks,
            scene.follower->x, app::TouchScript::ToJson(session.Recorder()->Events())};
}

// A player's fingers, fed as a platform feeds them: a tap on the box, a click of the button, a
// drag that bends, a hold, and a second finger swiping while the first is down.
Outcome PlayByHand(int width, int height) {
    fixtures::TouchScene scene(width, height);
    scene.world.Step();
    const engine::Vec2 screen(static_cast<float>(width), static_cast<float>(height));
    std::string why;
    const engine::Vec2 box =
        *app::ScreenLocator::ObjectPoint(*scene.world.scene.FindNode("Box"), screen, why);
    const engine::Vec2 button =
        *app::ScreenLocator::ElementPoint(*scene.world.scene.FindNode("Canvas/Button"), why);
    engine::ScriptedFinger first(0);
    first.Wait(0.1f).Tap(box).Wait(0.2f).Press(button).Wait(0.05f).Release().Wait(0.3f);
    first.Press(screen * 0.5f).MoveTo(screen * engine::Vec2(0.7f, 0.55f), 0.2f);
    first.MoveTo(screen * engine::Vec2(0.6f, 0.4f), 0.13f).Wait(0.1f).Release();
    first.Wait(0.2f).Press(screen * 0.3f).Wait(0.7f).Release();
    engine::ScriptedFinger second(1);
    second.Wait(1.5f).Swipe(screen * engine::Vec2(0.2f, 0.2f), screen * engine::Vec2(0.25f, 0.3f),
                            0.25f);
    app::SessionOptions options;
    options.recordFile = "unused";
    std::ostringstream out;
    app::PlaySession session(scene.world.engine, options, out, out);
    scene.Run(session, 150, {&first, &second});
    std::string error;
    session.End(error);
    return Observe(scene, session);
}

Outcome Replay(const std::string& recording, int width, int height) {
    fixtures::TouchScene scene(width, height);
    scene.world.Step();
    const app::TouchScriptResult read = app::TouchScript::Parse(recording, "recording.json");
    EXPECT_TRUE(read.Ok()) << read.error;
    app::SessionOptions options;
    options.touches = read.events;
    options.recordFile = "unused";
    std::ostringstream out;
    app::PlaySession session(scene.world.engine, options, out, out);
    scene.Run(session, 150);
    std::string error;
    session.End(error);
    return Observe(scene, session);
}

TEST(TouchRoundTripTest, AReplayedRecordingReproducesTheRun) {
    const Outcome played = PlayByHand(540, 960);
    ASSERT_EQ(played.taps, 1);
    ASSERT_EQ(played.clicks, 1);
    ASSERT_NE(played.swiped, 0.0f);
    const Outcome replayed = Replay(played.recording, 540, 960);
    EXPECT_EQ(replayed.taps, played.taps);
    EXPECT_EQ(replayed.boxHeight, played.boxHeight);
    EXPECT_EQ(replayed.clicks, played.clicks);
    EXPECT_EQ(replayed.swiped, played.swiped) << "every frame's swipe value is the same";
    EXPECT_EQ(replayed.recording, played.recording);
    // Taps are points, the bending drag a swipe with the points its bend needs, the hold a hold.
    const app::TouchScriptResult read = app::TouchScript::Parse(played.recording, "recording");
    ASSERT_EQ(read.events.size(), 5u) << played.recording;
    EXPECT_EQ(read.events[0].kind, app::TouchKind::Tap);
    EXPECT_EQ(read.events[1].kind, app::TouchKind::Tap);
    EXPECT_EQ(read.events[1].seconds, 0.05);
    EXPECT_EQ(read.events[2].kind, app::TouchKind::Swipe);
    EXPECT_FALSE(read.events[2].path.empty());
    EXPECT_LT(read.events[2].path.size(), 20u) << "straight stretches need no points";
    EXPECT_EQ(read.events[3].kind, app::TouchKind::Hold);
    EXPECT_EQ(read.events[4].kind, app::TouchKind::Swipe) << "the second finger";
}

TEST(TouchRoundTripTest, ARecordingReplaysOnAnotherScreenSize) {
    const Outcome played = PlayByHand(540, 960);
    const Outcome replayed = Replay(played.recording, 1080, 1920);
    EXPECT_EQ(replayed.taps, played.taps);
    EXPECT_EQ(replayed.clicks, played.clicks);
    EXPECT_NEAR(replayed.swiped, played.swiped, 1e-5f);
}

}  // namespace

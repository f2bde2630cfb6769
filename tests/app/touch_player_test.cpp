// Timed touches reach the engine's input as a platform's pointer events would: when they are due,
// frame by frame along their paths, each on its own finger; aimed taps find their object or
// button in the live scene.
#include "app/touch_player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame_hook.h"
#include "app/touch_script.h"
#include "tests/app/touch_scene.h"

namespace {

using app::TouchEvent;

// Plays scripted touches against a small live scene and checks what the engine's input reports and
// what the box and button count. Some tests drive a TouchPlayer directly, mostly through Timeline;
// others hand the touches to a PlaySession, which does its work once per frame. Either way a touch
// fed after one frame is seen by the next.
std::vector<TouchEvent> Touches(const std::string& text) {
    const app::TouchScriptResult parsed = app::TouchScript::Parse(text, "input.json");
    EXPECT_TRUE(parsed.Ok()) << parsed.error;
    return parsed.events;
}

class TouchPlayerTest : public ::testing::Test {
protected:
    // Plays `touches` for `frames` frames and lists every touch the input reports, one string per
    // touch and frame: "frame phase x,y finger".
    std::vector<std::string> Timeline(const std::string& touches, int frames) {
        app::TouchPlayer player("input.json");
        player.Add(Touches(touches));
        const engine::Vec2 screen(540.0f, 960.0f);
        // This tick at time 0 comes before the first frame, so a touch with "at": 0 is reported as
        // early as frame 1.
        player.Tick(scene.world.input, scene.world.scene, 0.0, screen, err);
        std::vector<std::string> timeline;
        for (int frame = 1; frame <= frames; ++frame) {
            scene.world.Step();
            for (int i = 0; i < scene.world.input.TouchCount(); ++i) {
                const engine::Touch& touch = scene.world.input.GetTouch(i);
                char line[96];
                // The phase's numeric value indexes PHASES, so that list must keep the order of
                // the engine's phase enum.
                std::snprintf(line, sizeof line, "%d %s %.2f,%.2f %d", frame,
                              PHASES[static_cast<int>(touch.phase)], touch.position.x,
                              touch.position.y, touch.fingerId);
                timeline.emplace_back(line);
            }
            player.Tick(scene.world.input, scene.world.scene,
                        scene.world.time.UnscaledTimeSinceStart(), screen, err);
        }
        // The frame count must leave time for the last touch to be lifted, or this fails: in the
        // first test the last touch ends in frame 22 of 24.
        EXPECT_TRUE(player.IsIdle());
        return timeline;
    }

    static constexpr const char* PHASES[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    fixtures::TouchScene scene{540, 960};
    std::ostringstream err;
};

TEST_F(TouchPlayerTest, TouchesGoDownWhenDueFollowTheirPathsAndAreLifted) {
    // On a 540 x 960 screen reference pixels are halved. The tap at 0.1 s goes down after frame 6
    // (6 frames of 1/60 s), so frame 7 reports it; 0 seconds lift it on the next frame.
    const std::vector<std::string> expected = {
        "7 Began 270.00,96.00 100",    "8 Ended 270.00,96.00 100",  "13 Began 50.00,50.00 100",
        "14 Moved 83.33,50.00 100",    "15 Moved 116.67,50.00 100", "16 Ended 150.00,50.00 100",
        "19 Began 10.00,20.00 100",    "20 Moved 20.00,40.00 100",  "21 Stationary 20.00,40.00 100",
        "22 Canceled 20.00,40.00 100",
    };
    // The first swipe, due at 0.2 s, begins in frame 13 and takes 0.05 s, or 3 frames, from x 50
    // to 150, in steps of 33.33. The second is already at its end (20, 40) at its path point after
    // one frame, so it rests as Stationary, and "canceled" makes its last phase Canceled instead
    // of Ended.
    EXPECT_EQ(Timeline(R"({"events": [
        {"at": 0.1, "tap": [540, 192]},
        {"at": 0.2, "swipe": {"from": [100, 100], "to": [300, 100], "seconds": 0.05}},
        {"at": 0.3, "swipe": {"from": [20, 40], "to": [40, 80], "seconds": 0.05,
                              "path": [[0.0166667, 40, 80]]}, "canceled": true}]})",
                       24),
              expected);
    EXPECT_EQ(err.str(), "");
}

TEST_F(TouchPlayerTest, TouchesDownAtTheSameTimeHaveTheirOwnFingers) {
    // The hold lasts 3 frames, so finger 100 is taken until it ends in frame 4. The tap at 0.01 s
    // waits for the tick at 1/60 s and gets 101. The tap at 0.05 s begins in frame 4, while 100 is
    // still being reported, and so reuses 101, which was lifted in frame 3.
    const std::vector<std::string> expected = {
        "1 Began 50.00,50.00 100",      "2 Stationary 50.00,50.00 100", "2 Began 100.00,100.00 101",
        "3 Stationary 50.00,50.00 100", "3 Ended 100.00,100.00 101",    "4 Ended 50.00,50.00 100",
        "4 Began 150.00,150.00 101",    "5 Ended 150.00,150.00 101",
    };
    EXPECT_EQ(Timeline(R"({"events": [
        {"at": 0, "hold": {"point": [100, 100], "seconds": 0.05}},
        {"at": 0.01, "tap": [200, 200]},
        {"at": 0.05, "tap": [300, 300]}]})",
                       6),
              expected);
}

TEST_F(TouchPlayerTest, AimedTapsHitTheirObjectAndTheirButton) {
    app::SessionOptions options;
    options.touches = Touches(R"({"events": [{"at": 0.1, "tapObject": "Box"},
                                             {"at": 0.3, "tapButton": "Canvas/Button"},
                                             {"at": 0.5, "tapObject": "Box", "seconds": 0.1}]})");
    app::PlaySession session(scene.world.engine, options, err, err);
    std::string error;
    ASSERT_TRUE(session.Prepare(error)) << error;
    scene.Run(session, 60);
    EXPECT_EQ(scene.box->taps, 2);
    // Two taps raise the box by 0.25 each, from 1.0 to 1.5, so the second tap is aimed at a box
    // that is no longer where it started.
    EXPECT_FLOAT_EQ(scene.box->Node().LocalPosition().y, 1.5f);
    EXPECT_EQ(scene.button->clicks, 1);
    EXPECT_EQ(err.str(), "");
}

TEST_F(TouchPlayerTest, TouchesPlayedFromInsideTheFrameAsInTheWindowDoTheSame) {
    // A windowed run's driver owns the loop: the session works from a component's LateUpdate.
    app::SessionOptions options;
    options.touches = Touches(R"({"events": [{"at": 0.1, "tapObject": "Box"},
                                             {"at": 0.3, "tapButton": "Canvas/Button"}]})");
    app::PlaySession session(scene.world.engine, options, err, err);
    scene.world.scene.CreateNode("FrameHook").AddComponent<app::FrameHook>([&session] {
        session.AfterFrame();
    });
    session.Begin();
    // 40 frames are about 0.67 s, enough for the button tap at 0.3 s to go down and be lifted.
    scene.world.Step(40);
    EXPECT_EQ(scene.box->taps, 1);
    EXPECT_EQ(scene.button->clicks, 1);
}

TEST_F(TouchPlayerTest, TargetsTheSceneDoesNotHaveAreNamedWithTheirEntry) {
    struct Case {
        const char* touches;
        const char* fault;
    };
    const Case cases[] = {
        {R"({"events": [{"at": 1, "tap": [1, 2]}, {"at": 2, "tapObject": "Factory/X"}]})",
         "input.json: /events/1/tapObject: no object 'Factory/X'"},
        {R"({"events": [{"at": 1, "tapButton": "Canvas/Play"}]})",
         "input.json: /events/0/tapButton: no UI element 'Canvas/Play'"},
        {R"({"events": [{"at": 1, "tapButton": "Box"}]})",
         "input.json: /events/0/tapButton: 'Box' is no UI element (it has no RectTransform)"},
        {R"({"events": [{"at": 1, "tapObject": "Box"}, {"at": 1, "tapButton": "Canvas/Button"}]})",
         ""},
    };
    for (const Case& c : cases) {
        app::TouchPlayer player("input.json");
        player.Add(Touches(c.touches));
        // The whole message is compared. It names the entry by its index in the file, and an empty
        // one means that every target was found. The "Box" row shows that a node's existence is
        // not enough for tapButton.
        EXPECT_EQ(player.CheckTargets(scene.world.scene), c.fault);
    }
}

TEST_F(TouchPlayerTest, ATargetThatCannotBeSeenIsSkippedWithAWarning) {
    // The skipped tap leaves no touch in any frame, yet the player must still become idle, which
    // Timeline checks. The single line in err shows that the warning is not repeated with each
    // tick.
    EXPECT_TRUE(Timeline(R"({"events": [{"at": 0, "tapObject": "Behind"}]})", 3).empty());
    EXPECT_EQ(err.str(),
              "carfactory: input.json: /events/0/tapObject: 'Behind' cannot be tapped "
              "at t=0.000: it is behind the camera; the tap is skipped\n");
}

}  // namespace

// Authored animation files: a controller file driving an Animator end to end, clips shared
// across files, and clear messages for bad data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_components.h"
#include "engine/animation/animation_event_receiver.h"
#include "engine/animation/animation_library.h"
#include "engine/data/component_registry.h"
#include "engine/data/scene_loader.h"
#include "engine/data/template_library.h"
#include "tests/engine/animation/animator_fixture.h"

namespace {

using engine::Animator;
using engine::SceneNode;

// The values are picked for the steps of the tests. "Load" starts at 2, under the threshold of 5,
// so the "any" transition stays closed until a test raises it. "Lift" runs at speed 2, so half a
// second plays the whole clip, and its event carries a string, a float and an int. "Truck" takes
// its clip from a second file, which must be written as well.
constexpr std::string_view ARM_FILE = R"({
  "clips": [
    {"name": "Idle", "loop": true,
     "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
    {"name": "Lift", "length": 1,
     "tracks": [{"path": "Hand", "property": "euler",
                 "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}],
     "events": [{"time": 0.5, "operation": "ShowPart", "string": "door", "float": 1.5,
                 "int": 3}]}
  ],
  "controller": {
    "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Load", "type": "int",
                                                       "default": 2}],
    "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Lift", "clip": "Lift", "speed": 2},
               {"name": "Truck", "clip": "animations/truck.json#TruckLift"}],
    "transitions": [{"from": "Idle", "to": "Lift", "conditions": [{"parameter": "Go"}]},
                    {"from": "any", "to": "Truck",
                     "conditions": [{"parameter": "Load", "mode": "greater", "threshold": 5}]}]
  }
})";

// A single constant key gives the same scale at whatever time the clip is sampled, so a test can
// compare it with no tolerance.
constexpr std::string_view TRUCK_FILE = R"({
  "clips": [{"name": "TruckLift", "length": 1,
             "tracks": [{"property": "scale", "interpolation": "constant",
                         "keys": [{"time": 0, "value": [2, 2, 2]}]}]}]
})";

// Joins the event's name and arguments into one string, so a single comparison covers them all.
// Only the latest event is kept.
class Shower : public engine::Component, public engine::AnimationEventReceiver {
public:
    bool OnAnimationEvent(std::string_view name, const engine::AnimationEventArgs& args) override {
        // std::to_string prints a float with six decimals, which is why 1.5 shows up as "1.500000"
        // in the expected text.
        seen = std::string(name) + ":" + args.stringValue + ":" + std::to_string(args.floatValue) +
               ":" + std::to_string(args.intValue);
        return true;
    }
    std::string seen;
};

// Tests write JSON into the temporary assets folder and then read it either through an Animator,
// with ArmWith, or straight from the library, with ControllerError or GetController. Files have to
// be written before the call that reads them.
class AnimationLibraryTest : public fixtures::AnimatorFixture {
protected:
    // An animator on a new "arm" node (with a "Hand" child) reading `path` when it wakes.
    Animator& ArmWith(std::string path) {
        SceneNode& arm = scene.CreateNode("arm");
        scene.CreateNode("Hand", &arm);
        // The node is inactive while the component is added and given its path, so the animator
        // wakes at SetActive(true) with the path already in place.
        arm.SetActive(false);
        auto& animator = arm.AddComponent<Animator>();
        animator.SetControllerPath(std::move(path));
        arm.SetActive(true);
        return animator;
    }

    // The error of the controller of animations/bad.json holding `text`, read afresh.
    std::string ControllerError(const std::string& text) {
        // Each case reuses the same path, so what the library holds from the case before must be
        // dropped first.
        animators.Library().Clear();
        WriteAsset("animations/bad.json", text);
        std::string error;
        // Also checks that no controller comes back, so callers need to compare only the message.
        EXPECT_EQ(animators.Library().GetController("animations/bad.json", error), nullptr);
        return error;
    }
};

TEST_F(AnimationLibraryTest, AuthoredControllerDrivesTheAnimator) {
    WriteAsset("animations/arm.json", ARM_FILE);
    WriteAsset("animations/truck.json", TRUCK_FILE);
    Animator& animator = ArmWith("animations/arm.json");
    auto& shower = animator.Node().AddComponent<Shower>();
    // The rest of the test relies on the controller, so it stops here if loading failed and prints
    // the first log line, where the reason is expected.
    ASSERT_NE(animator.Controller(), nullptr) << (logLines.empty() ? "" : logLines.front());
    EXPECT_EQ(animator.GetInteger(Animator::StringToHash("Load")), 2);
    Step(0.1f);
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Idle"));

    animator.SetTrigger(Animator::StringToHash("Go"));
    // The trigger is taken in this frame and "Lift" is entered at its start; the frame's own 0.1 s
    // is not played into it.
    Step(0.1f);
    Step(0.125f);  // at speed 2: a quarter of the clip
    SceneNode& hand = *animator.Node().Find("Hand");
    // 0.125 s at speed 2 is 0.25 s of the one-second clip, and a quarter of 90 degrees is 22.5.
    EXPECT_NEAR(hand.LocalEulerAngles().y, 22.5f, 0.01f);
    EXPECT_TRUE(shower.seen.empty());
    // Brings the clip to exactly 0.5, the time of the event, which was still ahead one step
    // earlier.
    Step(0.125f);
    EXPECT_EQ(shower.seen, "ShowPart:door:1.500000:3");

    // 6 is greater than the threshold of 5, and the transition is from "any", so it is taken
    // although the current state is "Lift".
    animator.SetInteger(Animator::StringToHash("Load"), 6);
    Step(0.1f);
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Truck")) << "clip from another file";
    fixtures::ExpectNear(animator.Node().LocalScale(), {2, 2, 2}, 0.0f);
    // "Load" is still 6, so the condition holds in both frames. If the state were entered again
    // each time, the normalized time would stay at 0 instead of reaching 0.5.
    Steps(2, 0.25f);
    EXPECT_NEAR(animator.CurrentStateInfo().normalizedTime, 0.5f, 1e-5f)
        << "an \"any state\" transition does not restart the state it leads to";
    // One entry for arm.json and one for truck.json, which was loaded because a state refers to
    // its clip.
    EXPECT_EQ(animators.Library().LoadedCount(), 2u);
}

// Takes the route of a real scene: the component is created from its type name, and its controller
// path and speed come from the scene file's fields.
TEST_F(AnimationLibraryTest, AnimatorLoadsThroughTheSceneLoader) {
    WriteAsset("animations/arm.json", ARM_FILE);
    WriteAsset("animations/truck.json", TRUCK_FILE);
    WriteAsset("scenes/arm.json", R"({"objects": [{"name": "arm", "children": [{"name": "Hand"}],
        "components": [{"type": "Animator", "fields": {"controller": "animations/arm.json",
                                                        "speed": 0.5}}]}]})");
    engine::ComponentRegistry registry;
    // The loader finds component types by name in this registry, so "Animator" must be registered
    // before the scene is loaded.
    engine::RegisterAnimationComponents(registry);
    engine::TemplateLibrary templates(assets.Path(), registry);
    engine::SceneLoader loader(registry, templates);
    const engine::LoadResult result = loader.LoadScene(assets.Path() / "scenes/arm.json", scene);
    ASSERT_TRUE(result.ok) << result.error;
    auto* animator = scene.FindFirst<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->Controller(), nullptr);
    animator->Play("Lift");
    Step(0.5f);  // speed 2 * 0.5: a quarter of the clip
    // The state's speed of 2 times the animator's speed of 0.5 is 1, so the step of 0.5 s plays
    // 0.5 s of the one-second clip.
    EXPECT_NEAR(animator->CurrentStateInfo().normalizedTime, 0.5f, 1e-5f);
}

// Checks only a part of the message, so the rest of the wording may change without touching these
// cases. FaultCase below pins whole messages.
struct BadFileCase {
    const char* what;
    std::string_view text;
    std::string_view expected;  // part of the message after "animations/bad.json: "
};

TEST_F(AnimationLibraryTest, BadDataNamesFilePathAndFault) {
    // The expected text mostly starts with the JSON path of the fault, with list entries counted
    // from 0: "/clips/0/tracks/0/property" is the property of the first track of the first clip.
    const BadFileCase cases[] = {
        {"not JSON", "{\"clips\": [", "not valid JSON"},
        {"misspelt key", R"({"clip": []})", "/clip: unknown key"},
        {"clip without a name", R"({"clips": [{"length": 1}]})", "/clips/0/name: missing"},
        {"unknown property",
         R"({"clips": [{"name": "A", "tracks": [{"property": "colour", "keys": []}]}]})",
         "/clips/0/tracks/0/property: unknown value \"colour\""},
        {"quaternion with three numbers",
         R"({"clips": [{"name": "A", "tracks": [{"property": "rotation",
             "keys": [{"time": 0, "value": [0, 0, 0]}]}]}]})",
         "/clips/0/tracks/0/keys/0/value: expected 4 numbers"},
        {"event after the end",
         R"({"clips": [{"name": "A", "length": 1, "events": [{"time": 2, "operation": "X"}]}]})",
         "/clips/0/events/0/time: time 2"},
        {"state naming no clip",
         R"({"controller": {"states": [{"name": "S", "clip": "Missing"}]}})",
         "/controller/states/0/clip: no clip named \"Missing\""},
        {"clip in a missing file",
         R"({"controller": {"states": [{"name": "S", "clip": "animations/none.json#A"}]}})",
         "/controller/states/0/clip: animations/none.json: cannot be read"},
        {"clip of its own file through a reference",
         R"({"clips": [{"name": "A"}], "controller": {"states": [
             {"name": "S", "clip": "animations/bad.json#A"}]}})",
         "refers to its own clips"},
        {"condition mode that does not fit",
         R"({"controller": {"parameters": [{"name": "Go", "type": "trigger"}],
             "states": [{"name": "S"}], "transitions": [{"from": "any", "to": "S",
             "conditions": [{"parameter": "Go", "mode": "greater"}]}]}})",
         "/controller/transitions/0/conditions/0/mode: mode \"greater\" does not apply"},
        {"transition taken every frame",
         R"({"controller": {"states": [{"name": "S"}, {"name": "T"}],
             "transitions": [{"from": "S", "to": "T"}]}})",
         "/controller/transitions/0: a transition needs conditions or an exit time"},
        {"unknown state", R"({"controller": {"states": [{"name": "S"}], "defaultState": "Z"}})",
         "/controller/defaultState: no state named \"Z\""},
        {"duplicate parameter",
         R"({"controller": {"parameters": [{"name": "Go", "type": "trigger"},
             {"name": "Go", "type": "bool"}], "states": [{"name": "S"}]}})",
         "/controller/parameters/1/name: \"Go\" is taken"},
        {"no controller", R"({"clips": []})", "has no \"controller\""},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        animators.Library().Clear();
        WriteAsset("animations/bad.json", c.text);
        std::string error;
        EXPECT_EQ(animators.Library().GetController("animations/bad.json", error), nullptr);
        // rfind with start position 0 can match only at the beginning, so 0 means that the message
        // starts with the file's path.
        EXPECT_EQ(error.rfind("animations/bad.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// A file with one clip "A": its name, then `fields`.
std::string ClipFile(const std::string& fields) {
    // The text is put after "name" and a comma, so `fields` needs at least one key and no comma at
    // its end. With "length": -1 the clip becomes {"name": "A", "length": -1}.
    return R"({"clips": [{"name": "A", )" + fields + "}]}";
}

// A file with one clip whose one position track has the one key `key`.
std::string KeyFile(const std::string& key) {
    // Builds on ClipFile. The key ends up at /clips/0/tracks/0/keys/0, the prefix that the cases
    // below use for its faults.
    return ClipFile(R"("tracks": [{"property": "position", "keys": [)" + key + "]}]");
}

// A controller with the parameters Go (trigger) and Load (int), the states S (playing clip "A")
// and T, and one transition from S with `transition`'s keys.
std::string TransitionFile(const std::string& transition) {
    // Clip "A" and both states exist, so the rest of the file is sound and a fault can come only
    // from the keys passed in. "from" is already written; a case adds "to", "conditions" or
    // "exitTime", or leaves one out to test that.
    return R"({"clips": [{"name": "A"}], "controller": {
        "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Load", "type": "int"}],
        "states": [{"name": "S", "clip": "A"}, {"name": "T"}],
        "transitions": [{"from": "S", )" +
           transition + "}]}}";
}

// A controller with the one parameter `parameter` and one state.
std::string ParameterFile(const std::string& parameter) {
    // The state is there because a controller without one is refused, which would hide the fault
    // in the parameter.
    return R"({"controller": {"parameters": [)" + parameter + R"(], "states": [{"name": "S"}]}})";
}

// The text is a std::string, unlike in BadFileCase, because many cases build it with the helpers
// above and a view would outlive their temporary result.
struct FaultCase {
    const char* what;
    std::string text;
    std::string expected;  // the whole message after "animations/bad.json: "
};

TEST_F(AnimationLibraryTest, FaultsNameTheFileTheJsonPathAndTheFault) {
    // The two long JSON paths that many cases share, matching where KeyFile and TransitionFile put
    // their key and condition.
    const std::string key = "/clips/0/tracks/0/keys/0";
    const std::string condition = "/controller/transitions/0/conditions/0";
    const FaultCase cases[] = {
        // Values of the wrong type.
        {"clips not a list", R"({"clips": {}})", "/clips: expected an array, found an object"},
        {"name not a string", R"({"clips": [{"name": 5}]})",
         "/clips/0/name: expected a string, found a number"},
        {"loop not a flag", ClipFile(R"("loop": "yes")"),
         "/clips/0/loop: expected true or false, found a string"},
        {"key time a string", KeyFile(R"({"time": "0", "value": [0, 0, 0]})"),
         key + "/time: expected a number, found a string"},
        {"key value with a string in it", KeyFile(R"({"time": 0, "value": [0, 0, "up"]})"),
         key + "/value/2: expected a number, found a string"},
        {"bool default a number",
         ParameterFile(R"({"name": "Open", "type": "bool", "default": 1})"),
         "/controller/parameters/0/default: expected true or false, found a number"},
        {"int default a fraction", ParameterFile(R"({"name": "N", "type": "int", "default": 2.5})"),
         "/controller/parameters/0/default: expected an integer, found 2.5"},
        {"unknown condition mode",
         TransitionFile(R"("to": "T", "conditions": [{"parameter": "Go", "mode": "bigger"}])"),
         condition + "/mode: unknown value \"bigger\" (expected one of if, ifNot, greater, less, "
                     "equals, notEquals)"},
        // Numbers out of the range of the type they are kept in, or below zero.
        {"key time too large for a float", KeyFile(R"({"time": 1e300, "value": [0, 0, 0]})"),
         key + "/time: value 1e+300 does not fit in float"},
        {"event int too large", ClipFile(R"("events": [{"time": 0, "operation": "X",
                                                        "int": 99999999999}])"),
         "/clips/0/events/0/int: value 99999999999 does not fit in int32"},
        {"int default too large",
         ParameterFile(R"({"name": "N", "type": "int", "default": 3000000000})"),
         "/controller/parameters/0/default: value 3000000000 does not fit in int32"},
        {"negative clip length", ClipFile(R"("length": -1)"), "/clips/0/length: negative length"},
        {"negative key time", KeyFile(R"({"time": -0.5, "value": [0, 0, 0]})"),
         key + "/time: negative time"},
        {"negative exit time", TransitionFile(R"("to": "T", "exitTime": -1)"),
         "/controller/transitions/0/exitTime: negative exit time"},
        // Keys the format does not have.
        {"unknown key in a key", KeyFile(R"({"time": 0, "value": [0, 0, 0], "ease": 1})"),
         key + "/ease: unknown key \"ease\""},
        {"unknown key in a condition",
         TransitionFile(R"("to": "T", "conditions": [{"parameter": "Load", "mode": "greater",
                                                      "treshold": 2}])"),
         condition + "/treshold: unknown key \"treshold\""},
        // Names that name nothing, or are missing.
        {"unknown clip in a state",
         R"({"clips": [{"name": "Lift"}], "controller": {"states": [{"name": "S", "clip": "Lfit"}]}})",
         "/controller/states/0/clip: no clip named \"Lfit\" in this file (another file's clip is "
         "named \"file.json#Name\")"},
        {"unknown parameter in a condition",
         TransitionFile(R"("to": "T", "conditions": [{"parameter": "Og"}])"),
         condition + "/parameter: no parameter named \"Og\""},
        {"transition to an unknown state", TransitionFile(R"("to": "U", "exitTime": 1)"),
         "/controller/transitions/0/to: no state named \"U\""},
        {"transition without a target", TransitionFile(R"("exitTime": 1)"),
         "/controller/transitions/0/to: missing"},
        {"parameter without a type", ParameterFile(R"({"name": "Go"})"),
         "/controller/parameters/0/type: missing"},
        {"two clips of one name", R"({"clips": [{"name": "A"}, {"name": "A"}]})",
         "/clips/1/name: a second clip named \"A\""},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Compares the whole message, so a change of wording in the loader has to be repeated
        // here.
        EXPECT_EQ(ControllerError(c.text), "animations/bad.json: " + c.expected);
    }
}

// Loads one file that uses the format widely and checks the built objects field by field. Keys
// left out on purpose, such as the clip's length, the "default" of "Plain" and the arguments of
// "Click", show the values that stand in for them.
TEST_F(AnimationLibraryTest, EveryKeyReachesTheBuiltClipAndController) {
    // The rotation keys are listed with 0.5 before 0, and the first of them has length 2, so that
    // sorting and normalising both leave a visible result.
    WriteAsset("animations/good.json", R"({
      "clips": [{"name": "Turn", "loop": true,
                 "tracks": [{"path": "Hand", "property": "rotation", "interpolation": "constant",
                             "keys": [{"time": 0.5, "value": [0, 0, 2, 0]},
                                      {"time": 0, "value": [0, 0, 0, 1]}]}],
                 "events": [{"time": 0.75, "operation": "Click"}]}],
      "controller": {
        "parameters": [{"name": "Go", "type": "trigger", "default": true},
                       {"name": "Open", "type": "bool", "default": true},
                       {"name": "Speed", "type": "float", "default": 0.25},
                       {"name": "Load", "type": "int", "default": -3},
                       {"name": "Plain", "type": "float"}],
        "states": [{"name": "Idle"}, {"name": "Turn", "clip": "Turn", "speed": 0.5}],
        "defaultState": "Turn",
        "transitions": [{"from": "Turn", "to": "Idle", "exitTime": 0.9, "duration": 0.25},
                        {"from": "any", "to": "Turn", "canTransitionToSelf": true,
                         "conditions": [{"parameter": "Load", "mode": "notEquals", "threshold": 4},
                                        {"parameter": "Open", "mode": "ifNot"}]}]}
    })");
    std::string error;
    const auto controller = animators.Library().GetController("animations/good.json", error);
    ASSERT_NE(controller, nullptr) << error;
    const auto clip = animators.Library().GetClip("animations/good.json#Turn", error);
    ASSERT_NE(clip, nullptr) << error;

    // The last key is at 0.5 and the event at 0.75, so the later of the two gives the length.
    EXPECT_EQ(clip->Length(), 0.75f) << "no length: the last key or event";
    EXPECT_TRUE(clip->Loop());
    ASSERT_EQ(clip->Tracks().size(), 1u);
    const engine::AnimationTrack& track = clip->Tracks()[0];
    EXPECT_EQ(track.path, "Hand");
    EXPECT_EQ(track.property, engine::AnimationProperty::Rotation);
    EXPECT_EQ(track.interpolation, engine::KeyInterpolation::Constant);
    ASSERT_EQ(track.keys.size(), 2u);
    // Keys are sorted by time when the clip is built: the one written second, at 0, now comes
    // first.
    EXPECT_EQ(track.keys[0].time, 0.0f);
    // (0, 0, 2, 0) has length 2, and divided by it gives (0, 0, 1, 0).
    EXPECT_EQ(track.keys[1].value, engine::Vec4(0, 0, 1, 0)) << "quaternions are normalised";
    ASSERT_EQ(clip->Events().size(), 1u);
    EXPECT_EQ(clip->Events()[0].operation, "Click");
    EXPECT_EQ(clip->Events()[0].args.intValue, 0);

    std::vector<float> defaults;
    // Defaults of every type are kept as floats: true becomes 1, the int -3 becomes -3, and
    // "Plain", which has no default, gets 0. The order is that of the file.
    for (const engine::AnimatorParameter& parameter : controller->Parameters()) {
        defaults.push_back(parameter.defaultValue);
    }
    EXPECT_EQ(defaults, (std::vector<float>{1.0f, 1.0f, 0.25f, -3.0f, 0.0f}));
    ASSERT_EQ(controller->States().size(), 2u);
    EXPECT_EQ(controller->States()[0].clip, nullptr);
    // Compares pointers: the state and a direct request to the library share one clip object.
    EXPECT_EQ(controller->States()[1].clip, clip);
    EXPECT_EQ(controller->States()[1].speed, 0.5f);
    // States are referred to by their index in the file, so "Turn" is 1 and "Idle" is 0, here and
    // in the transitions below.
    EXPECT_EQ(controller->DefaultState(), 1);

    ASSERT_EQ(controller->Transitions().size(), 2u);
    const engine::AnimatorTransition& timed = controller->Transitions()[0];
    EXPECT_EQ(timed.from, 1);
    EXPECT_EQ(timed.to, 0);
    EXPECT_TRUE(timed.hasExitTime);
    EXPECT_EQ(timed.exitTime, 0.9f);
    EXPECT_EQ(timed.duration, 0.25f);
    // The file leaves this key out for the first transition, so this is the default.
    EXPECT_FALSE(timed.canTransitionToSelf);
    const engine::AnimatorTransition& any = controller->Transitions()[1];
    EXPECT_EQ(any.from, engine::ANY_STATE);
    // Without an "exitTime" key the transition depends on its conditions alone.
    EXPECT_FALSE(any.hasExitTime);
    EXPECT_TRUE(any.canTransitionToSelf);
    ASSERT_EQ(any.conditions.size(), 2u);
    // Conditions hold the index of their parameter, not its name: "Load" is the fourth in the list
    // and "Open" the second.
    EXPECT_EQ(any.conditions[0].parameter, 3);
    EXPECT_EQ(any.conditions[0].mode, engine::AnimatorConditionMode::NotEquals);
    EXPECT_EQ(any.conditions[0].threshold, 4.0f);
    EXPECT_EQ(any.conditions[1].parameter, 1);
    EXPECT_EQ(any.conditions[1].mode, engine::AnimatorConditionMode::IfNot);
}

TEST_F(AnimationLibraryTest, PathsMustStayInTheAssetsFolder) {
    // One path climbs out of the folder, one is absolute, one uses a backslash and one is empty.
    // Each must give no controller and some message; the wording is left open.
    for (const char* path : {"../outside.json", "/etc/passwd", "animations\\arm.json", ""}) {
        std::string error;
        EXPECT_EQ(animators.Library().GetController(path, error), nullptr) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

TEST_F(AnimationLibraryTest, BrokenControllerLeavesTheAnimatorStill) {
    // Valid JSON, but with an empty list of states, so the fault lies in the content and not in
    // the syntax.
    WriteAsset("animations/broken.json", R"({"controller": {"states": []}})");
    Animator& animator = ArmWith("animations/broken.json");
    // A position other than the origin, so that an animator writing any default pose during the
    // three frames would be noticed.
    animator.Node().SetLocalPosition({1, 2, 3});
    Steps(3, 0.1f);
    EXPECT_EQ(animator.Controller(), nullptr);
    EXPECT_FALSE(animator.CurrentStateInfo().valid);
    fixtures::ExpectNear(animator.Node().LocalPosition(), {1, 2, 3}, 0.0f);
    // The log line adds the node's name in front of the library's own message, so an author can
    // find both the object and the place in the file.
    EXPECT_TRUE(
        Logged("Animator on 'arm': animations/broken.json: /controller/states: a "
               "controller needs at least one state"));
}

}  // namespace

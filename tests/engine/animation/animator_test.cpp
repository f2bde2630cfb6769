// The state machine: clips driving local transforms, transitions on triggers, bools and exit
// times, Play, overrides and crossfades.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/animation/animator_overrides.h"
#include "engine/math/rotation.h"
#include "tests/engine/animation/animator_fixture.h"

namespace {

using engine::AnimationClip;
using engine::AnimationKey;
using engine::AnimationProperty;
using engine::AnimationTrack;
using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::AnimatorTransition;
using engine::KeyInterpolation;
using engine::SceneNode;
using engine::Vec3;
using engine::Vec4;
using fixtures::ExpectNear;

// Checks how an Animator turns clips, states and parameters into a node's local transform, one
// frame at a time. Two tests sample a track directly; the others build an AnimatorController,
// attach it to a scene node through Animate, then set parameters or call Play and advance time
// with Step or Steps before reading the pose, the state info or the log. LiftController supplies
// the controller that many of them share. Parameters and transitions are judged during a step, so
// a test has to step after setting a trigger or bool, while Play changes the current state before
// the next step.
const int GO = Animator::StringToHash("Go");
const int OPEN = Animator::StringToHash("Open");

// One row of the sampling table: `what` is printed on failure, and `expected` is compared with the
// x component alone.
struct SampleCase {
    const char* what;
    KeyInterpolation interpolation;
    float time;
    float expected;
};

TEST(AnimationClipSample, InterpolatesBetweenKeysAndHoldsOutside) {
    AnimationTrack track;
    // The first key is not at 0, so time 0 falls before it and takes its value, 2. The gaps
    // differ, 1 s and then 0.5 s, so the blend has to divide by the gap at hand: at 1.75 it is
    // 0.25 / 0.5 = half way from 4 to 0, which gives 2.
    track.keys = {{0.5f, Vec4(2, 0, 0, 0)}, {1.5f, Vec4(4, 0, 0, 0)}, {2.0f, Vec4(0, 0, 0, 0)}};
    const SampleCase cases[] = {
        {"before the first key", KeyInterpolation::Linear, 0.0f, 2.0f},
        {"on a key", KeyInterpolation::Linear, 1.5f, 4.0f},
        {"between keys", KeyInterpolation::Linear, 1.0f, 3.0f},
        {"between later keys", KeyInterpolation::Linear, 1.75f, 2.0f},
        {"after the last key", KeyInterpolation::Linear, 9.0f, 0.0f},
        {"constant holds the earlier key", KeyInterpolation::Constant, 1.4f, 2.0f},
        {"constant reaches the next key on time", KeyInterpolation::Constant, 1.5f, 4.0f},
    };
    for (const SampleCase& c : cases) {
        // The rows share one track, so each sets its own interpolation before sampling. Only the
        // mode differs between a value that moves from key to key and one that waits for the next
        // key's time.
        track.interpolation = c.interpolation;
        EXPECT_NEAR(AnimationClip::Sample(track, c.time).x, c.expected, 1e-5f) << c.what;
    }
}

TEST(AnimationClipSample, QuaternionKeysTakeTheShortWay) {
    AnimationTrack track;
    track.property = AnimationProperty::Rotation;
    const engine::Quat a = engine::QuatFromEuler({0, 0, 0});
    // The negated key has a negative dot product with the first one. Blending them as they stand
    // would go the long way round and give 135 degrees the other way at the middle; flipping one
    // sign first gives the 45 degrees expected below.
    const engine::Quat b = -engine::QuatFromEuler({0, 90, 0});  // same rotation, other sign
    track.keys = {{0.0f, Vec4(a.x, a.y, a.z, a.w)}, {1.0f, Vec4(b.x, b.y, b.z, b.w)}};
    const Vec4 v = AnimationClip::Sample(track, 0.5f);
    // Keys store a quaternion as x, y, z, w, but this constructor takes w first, so the order
    // changes here.
    const engine::Quat half(v.w, v.x, v.y, v.z);
    EXPECT_NEAR(engine::AngleBetween(half, engine::QuatFromEuler({0, 45, 0})), 0.0f, 0.01f);
}

class AnimatorTest : public fixtures::AnimatorFixture {
protected:
    // Idle holds x = 0; Lift moves x 0 -> 2 in 1 s; Go: Idle -> Lift and Lift -> Idle.
    std::shared_ptr<AnimatorController> LiftController(float fade = 0.0f) {
        auto controller = std::make_shared<AnimatorController>("lift");
        // AddParameter and AddState return the indices that transitions refer to. They are kept in
        // the fixture so a test can add transitions of its own to this controller.
        go = controller->AddParameter("Go", AnimatorParameterType::Trigger);
        controller->AddParameter("Open", AnimatorParameterType::Bool);
        idle = controller->AddState("Idle", MoveClip("IdleClip", {{0, 0}}, true));
        lift = controller->AddState("Lift", MoveClip("LiftClip", {{0, 0}, {1, 2}}));
        // No transition leads here yet; a test that needs the state finds it by hash and connects
        // it. Its x of 7 lies outside the 0 to 2 of Lift, so the pose alone tells that it plays.
        controller->AddState("Open", MoveClip("OpenClip", {{0, 7}}));
        AnimatorTransition up;
        up.from = idle;
        up.to = lift;
        up.conditions = {{go, AnimatorConditionMode::If, 0}};
        // With the default of 0 a transition switches within a single step, and there is no blend
        // to account for in the expected positions.
        up.duration = fade;
        controller->AddTransition(up);
        // The copy keeps the condition and the fade, so the same trigger leads both ways. A
        // trigger that outlived its transition would therefore send Lift straight back to Idle on
        // the next step.
        AnimatorTransition down = up;
        down.from = lift;
        down.to = idle;
        controller->AddTransition(down);
        return controller;
    }

    // Returns the component so that a test can set parameters on it. The tests add all their
    // states and transitions before they call this.
    Animator& Animate(SceneNode& node, std::shared_ptr<const AnimatorController> controller) {
        auto& animator = node.AddComponent<Animator>();
        animator.SetController(std::move(controller));
        return animator;
    }

    // Indices into the controller that LiftController built last, rewritten on each call. They are
    // not interchangeable with GO and OPEN, which are name hashes for the Animator's own calls.
    int go = 0;
    int idle = 0;
    int lift = 0;
};

TEST_F(AnimatorTest, StatePlaysItsClipOnTheNodeAndADescendant) {
    SceneNode& arm = scene.CreateNode("arm");
    SceneNode& hand = scene.CreateNode("Hand", &scene.CreateNode("Wrist", &arm));
    // No position track targets this node, so the offset must survive while its rotation and scale
    // are animated.
    hand.SetLocalPosition({0, 1, 0});
    auto clip = std::make_shared<AnimationClip>("Reach");
    clip->SetLength(1.0f);
    // An empty path means the animator's own node; the tracks below reach a descendant by the
    // names on the way to it, without the animator's node itself.
    clip->AddTrack({"",
                    AnimationProperty::Position,
                    KeyInterpolation::Linear,
                    {{0, Vec4(0, 0, 0, 0)}, {1, Vec4(2, 0, 4, 0)}}});
    clip->AddTrack({"Wrist/Hand",
                    AnimationProperty::EulerAngles,
                    KeyInterpolation::Linear,
                    {{0, Vec4(0, 0, 0, 0)}, {1, Vec4(0, 90, 0, 0)}}});
    clip->AddTrack({"Wrist/Hand",
                    AnimationProperty::Scale,
                    KeyInterpolation::Constant,
                    {{0, Vec4(1, 1, 1, 0)}, {0.5f, Vec4(3, 3, 3, 0)}}});
    auto controller = std::make_shared<AnimatorController>("reach");
    controller->AddState("Reach", clip);
    Animate(arm, controller);

    // Five steps reach 0.5 s of a 1 s clip: half of (2, 0, 4) and of 90 degrees. The constant
    // scale track has its second key at just this time, so it shows 3 already.
    Steps(5, 0.1f);
    ExpectNear(arm.LocalPosition(), {1, 0, 2}, 1e-4f, "half way");
    EXPECT_NEAR(engine::AngleBetween(hand.LocalRotation(), engine::QuatFromEuler({0, 45, 0})), 0.0f,
                0.01f);
    ExpectNear(hand.LocalScale(), {3, 3, 3}, 1e-5f, "the step key is reached");
    ExpectNear(hand.LocalPosition(), {0, 1, 0}, 0.0f, "untracked channels stay");
    // The time is now 1.5 s, past the end of a clip that was not set to loop.
    Steps(10, 0.1f);
    ExpectNear(arm.LocalPosition(), {2, 0, 4}, 1e-5f, "a clip that does not loop holds its end");
    EXPECT_GE(arm.GetComponent<Animator>()->CurrentStateInfo().normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, TrackOfOneValueHoldsItsNodeAgainstOtherMoves) {
    // Keys that all hold one value: the node keeps that pose, and gets it back when something
    // else moved it between frames, in each property.
    SceneNode& node = scene.CreateNode("statue");
    auto clip = std::make_shared<AnimationClip>("Hold");
    clip->SetLength(1.0f);
    clip->SetLoop(true);
    const engine::Quat turned = engine::QuatFromEuler({0, 30, 0});
    const Vec4 quaternion(turned.x, turned.y, turned.z, turned.w);
    clip->AddTrack({"",
                    AnimationProperty::Position,
                    KeyInterpolation::Linear,
                    {{0, Vec4(1, 2, 3, 0)}, {1, Vec4(1, 2, 3, 0)}}});
    // This track's last key comes before the clip's end. The second round samples at 0.6 s, so the
    // hold after the last key is covered too.
    clip->AddTrack({"",
                    AnimationProperty::Scale,
                    KeyInterpolation::Linear,
                    {{0, Vec4(2, 2, 2, 0)}, {0.5f, Vec4(2, 2, 2, 0)}}});
    clip->AddTrack({"",
                    AnimationProperty::Rotation,
                    KeyInterpolation::Linear,
                    {{0, quaternion}, {1, quaternion}}});
    auto controller = std::make_shared<AnimatorController>("hold");
    controller->AddState("Hold", clip);
    Animate(node, controller);
    // The first round sets the pose, then the node is moved away. In the second the sampled values
    // are the same as before, so an animator that wrote only when its own value changed would
    // leave the node where it was moved.
    for (int round = 0; round < 2; ++round) {
        Steps(3, 0.1f);
        ExpectNear(node.LocalPosition(), {1, 2, 3}, 0.0f, "position");
        ExpectNear(node.LocalScale(), {2, 2, 2}, 0.0f, "scale");
        EXPECT_NEAR(engine::AngleBetween(node.LocalRotation(), turned), 0.0f, 0.01f);
        node.SetLocalPosition({0, 0, 0});
        node.SetLocalScale({1, 1, 1});
        node.SetLocalRotation(engine::QuatFromEuler({90, 0, 0}));
    }
}

TEST_F(AnimatorTest, CulledAnimatorWritesNoPoseWhileNothingIsDrawn) {
    // In a run that draws nothing, an animator that culls its transforms keeps its time and takes
    // its transitions but leaves its node where it was; one that always animates poses as ever,
    // and so do both once the run draws.
    SceneNode& culledNode = scene.CreateNode("crowd");
    SceneNode& alwaysNode = scene.CreateNode("arm");
    Animator& culled = Animate(culledNode, LiftController());
    culled.SetCulling(engine::AnimatorCulling::CullUpdateTransforms);
    Animator& always = Animate(alwaysNode, LiftController());
    // Set on the animator system rather than on one animator, so both see it and only their
    // culling settings tell them apart.
    animators.SetUndrawn(true);
    // Neither clip gives an x of 5, so finding it afterwards shows that no pose was written.
    culledNode.SetLocalPosition({5, 0, 0});
    culled.SetTrigger(GO);
    always.SetTrigger(GO);
    // The first step takes the transition and enters Lift at time 0; the other four play 0.4 s.
    // That is 0.4 of the 1 s clip, and x = 2 * 0.4 = 0.8 where the pose is written.
    Steps(5, 0.1f);
    EXPECT_TRUE(culled.CurrentStateInfo().IsName("Lift"));
    EXPECT_NEAR(culled.CurrentStateInfo().normalizedTime, 0.4f, 1e-4f);
    EXPECT_EQ(culledNode.LocalPosition().x, 5.0f);
    EXPECT_NEAR(alwaysNode.LocalPosition().x, 0.8f, 1e-4f);

    animators.SetUndrawn(false);
    // Both animators reach 0.5 s. The culled one goes from 5 straight to 1, since its time ran on
    // while its pose was held back.
    Step(0.1f);
    EXPECT_NEAR(culledNode.LocalPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(alwaysNode.LocalPosition().x, 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, LoopingClipWraps) {
    SceneNode& node = scene.CreateNode("spinner");
    auto controller = std::make_shared<AnimatorController>("spin");
    controller->AddState("Spin", MoveClip("Spin", {{0, 0}, {1, 2}}, true));
    Animator& animator = Animate(node, controller);
    // 1.25 s into a 1 s loop: the clip is sampled at 0.25, so x is 0.5, while the normalized time
    // keeps counting whole rounds and reads 1.25.
    Steps(5, 0.25f);
    EXPECT_NEAR(node.LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(animator.CurrentStateInfo().normalizedTime, 1.25f, 1e-4f);
}

TEST_F(AnimatorTest, TriggerTakesOneTransitionAndIsConsumed) {
    SceneNode& node = scene.CreateNode("arm");
    Animator& animator = Animate(node, LiftController());
    Step(0.1f);
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Idle"));
    animator.SetTrigger(GO);
    animator.SetTrigger(GO);  // set twice: still one transition
    Step(0.1f);
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Lift"));
    EXPECT_EQ(animator.CurrentStateInfo().normalizedTime, 0.0f) << "entered this frame";
    // If the second SetTrigger had been queued, the first of these steps would go back to Idle.
    // Instead Lift plays 0.5 s from its start, so x is 1.
    Steps(5, 0.1f);
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Lift"))
        << "the trigger was consumed, so Lift -> Idle is not taken";
    EXPECT_NEAR(node.LocalPosition().x, 1.0f, 1e-4f);

    animator.SetTrigger(GO);
    animator.ResetTrigger(GO);
    Step(0.1f);
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Lift")) << "a reset trigger takes nothing";
}

TEST_F(AnimatorTest, BoolConditionHoldsWhileTrue) {
    auto controller = LiftController();
    // The state and the parameter share the name "Open" and thus its hash, but are looked up
    // separately, each giving its own index.
    const int open = controller->FindState(Animator::StringToHash("Open"));
    const int flag = controller->FindParameter(OPEN);
    AnimatorTransition toOpen;
    toOpen.from = idle;
    toOpen.to = open;
    toOpen.conditions = {{flag, AnimatorConditionMode::If, 0}};
    controller->AddTransition(toOpen);
    AnimatorTransition back = toOpen;
    back.from = open;
    back.to = idle;
    // With the opposite condition the two transitions cannot both hold, so the states do not
    // alternate while the bool keeps its value.
    back.conditions = {{flag, AnimatorConditionMode::IfNot, 0}};
    controller->AddTransition(back);

    SceneNode& node = scene.CreateNode("door");
    Animator& animator = Animate(node, controller);
    animator.SetBool(OPEN, true);
    // The first step enters Open; the other two show that it stays there though the bool is still
    // true.
    Steps(3, 0.1f);
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Open"));
    EXPECT_TRUE(animator.GetBool(OPEN)) << "a bool is not consumed";
    EXPECT_NEAR(node.LocalPosition().x, 7.0f, 1e-5f) << "the switch shows the new pose at once";
    animator.SetBool(OPEN, false);
    Step(0.1f);
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClip) {
    auto controller = LiftController();
    AnimatorTransition done;
    done.from = lift;
    done.to = idle;
    // This transition has no conditions, so the exit time alone decides. It is counted in clip
    // lengths: 1.0 is the end of the clip, here 1 s.
    done.hasExitTime = true;
    done.exitTime = 1.0f;
    controller->AddTransition(done);
    SceneNode& node = scene.CreateNode("arm");
    Animator& animator = Animate(node, controller);
    animator.Play("Lift");
    // Nine steps reach 0.9 and must not leave yet; the tenth reaches 1.0. The other way out of
    // Lift needs the trigger, which is not set here.
    Steps(9, 0.1f);
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Lift"));
    Step(0.1f);
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimatorTest, PlayByNameOrHashSwitchesAtOnce) {
    SceneNode& node = scene.CreateNode("arm");
    Animator& animator = Animate(node, LiftController());
    // Starts at 0.5 of the clip, so a step of 0.25 s reaches 0.75 and x = 1.5.
    animator.Play("Lift", 0.5f);
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Lift"));
    Step(0.25f);
    EXPECT_NEAR(node.LocalPosition().x, 1.5f, 1e-4f) << "from half way";
    animator.Play(Animator::StringToHash("Idle"));
    Step(0.1f);
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Idle"));
    EXPECT_EQ(node.LocalPosition().x, 0.0f);

    // An unknown state is logged and the current one plays on.
    animator.Play("Nowhere");
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Idle"));
    EXPECT_TRUE(Logged("no state named 'Nowhere'"));
}

TEST_F(AnimatorTest, OverrideSetSwapsAClipByName) {
    SceneNode& node = scene.CreateNode("arm");
    Animator& animator = Animate(node, LiftController());
    animator.Play("Lift");
    Steps(2, 0.25f);
    engine::AnimatorOverrides truck;
    // The key is the name of the clip, not of the state that plays it.
    truck.Set("LiftClip", MoveClip("TruckLift", {{0, 0}, {1, -4}}));
    animator.SetOverrideClips(truck);
    // The time goes on from 0.5 to 0.75, now read from the new clip: -4 * 0.75 = -3. A restart
    // would give -1.
    Step(0.25f);
    EXPECT_NEAR(node.LocalPosition().x, -3.0f, 1e-4f) << "the playing state keeps its time";
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Lift")) << "states are unchanged";

    animator.SetOverrideClips({});
    // A step of no time poses the node again without moving on, so the original clip is read at
    // the same 0.75: 2 * 0.75 = 1.5.
    Step(0.0f);
    EXPECT_NEAR(node.LocalPosition().x, 1.5f, 1e-4f) << "an empty set restores the clip";
}

TEST_F(AnimatorTest, CrossfadeBlendsLocalTransforms) {
    SceneNode& node = scene.CreateNode("arm");
    auto controller = std::make_shared<AnimatorController>("fade");
    const int trigger = controller->AddParameter("Go", AnimatorParameterType::Trigger);
    // Both clips hold a single value, so between 0 and 4 the x of the node shows nothing but the
    // blend weight.
    const int from = controller->AddState("Low", MoveClip("Low", {{0, 0}}));
    const int to = controller->AddState("High", MoveClip("High", {{0, 4}}));
    AnimatorTransition fade;
    fade.from = from;
    fade.to = to;
    fade.conditions = {{trigger, AnimatorConditionMode::If, 0}};
    fade.duration = 0.5f;
    controller->AddTransition(fade);
    Animator& animator = Animate(node, controller);
    Step(0.1f);
    animator.SetTrigger(GO);
    // This step starts the fade, and its 0.1 s does not count towards it. The next 0.25 s is then
    // exactly half of the 0.5 s, and x = 2.
    Step(0.1f);
    EXPECT_TRUE(animator.IsInTransition());
    Step(0.25f);
    EXPECT_NEAR(node.LocalPosition().x, 2.0f, 1e-4f) << "half way through the fade";
    EXPECT_TRUE(animator.NextStateInfo().IsName("High"));
    Step(0.25f);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("High"));
    EXPECT_EQ(node.LocalPosition().x, 4.0f);
}

TEST_F(AnimatorTest, CopyStartsAfreshInTheDefaultState) {
    SceneNode& node = scene.CreateNode("arm");
    Animator& animator = Animate(node, LiftController());
    // Moves the source away from its defaults in state, parameter and time, so anything carried
    // over to the copy would show.
    animator.Play("Lift");
    animator.SetBool(OPEN, true);
    Step(0.5f);
    Animator& copy = scene.Instantiate(animator);
    EXPECT_TRUE(copy.CurrentStateInfo().IsName("Idle"));
    EXPECT_FALSE(copy.GetBool(OPEN));
    // The source goes on from 0.5 s to the end of Lift while the copy stays in Idle, so the two do
    // not share their progress.
    Step(0.5f);
    EXPECT_EQ(copy.Node().LocalPosition().x, 0.0f) << "the copy plays on its own node";
    EXPECT_NEAR(node.LocalPosition().x, 2.0f, 1e-4f);
    // The copy is counted by the animator system without a further call.
    EXPECT_EQ(animators.AnimatorCount(), 2u);
}

TEST_F(AnimatorTest, UnknownParameterIsLoggedAndIgnored) {
    SceneNode& node = scene.CreateNode("arm");
    Animator& animator = Animate(node, LiftController());
    animator.SetTrigger(Animator::StringToHash("Nope"));
    // Were this to set the trigger after all, the step below would take Idle to Lift.
    animator.SetBool(GO, true);  // a trigger, not a bool
    Step(0.1f);
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Idle"));
    EXPECT_TRUE(Logged("has no parameter with id"));
    EXPECT_TRUE(Logged("parameter 'Go' is a trigger"));
}

TEST_F(AnimatorTest, ParametersByNameReachTheSameValuesAsByHash) {
    auto controller = std::make_shared<AnimatorController>("truck");
    controller->AddParameter("Go", AnimatorParameterType::Trigger);
    controller->AddParameter("Open", AnimatorParameterType::Bool);
    controller->AddParameter("Speed", AnimatorParameterType::Float, 1.0f);
    controller->AddParameter("Gear", AnimatorParameterType::Int);
    // A state may have no clip. This test takes no steps, so nothing is posed and no trigger is
    // consumed between the rows.
    controller->AddState("Idle", nullptr);
    SceneNode& node = scene.CreateNode("truck");
    Animator& animator = Animate(node, controller);
    const int speed = Animator::StringToHash("Speed");
    const int gear = Animator::StringToHash("Gear");
    // Each getter's result is turned into a float, a bool into 1 or 0, so one table covers all
    // four parameter types.
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        std::function<float(const Animator&)> byHash;
        std::function<float(const Animator&)> byName;
        float expected;
    };
    // The rows run in order on one animator. The trigger row leaves "Go" set, and the next one has
    // to clear it.
    const Case cases[] = {
        {"trigger", [](Animator& a) { a.SetTrigger("Go"); },
         [](const Animator& a) { return a.GetBool(GO) ? 1.0f : 0.0f; },
         [](const Animator& a) { return a.GetBool("Go") ? 1.0f : 0.0f; }, 1.0f},
        {"reset trigger",
         [](Animator& a) {
             a.SetTrigger("Go");
             a.ResetTrigger("Go");
         },
         [](const Animator& a) { return a.GetBool(GO) ? 1.0f : 0.0f; },
         [](const Animator& a) { return a.GetBool("Go") ? 1.0f : 0.0f; }, 0.0f},
        {"bool", [](Animator& a) { a.SetBool("Open", true); },
         [](const Animator& a) { return a.GetBool(OPEN) ? 1.0f : 0.0f; },
         [](const Animator& a) { return a.GetBool("Open") ? 1.0f : 0.0f; }, 1.0f},
        {"float", [](Animator& a) { a.SetFloat("Speed", 2.5f); },
         [&](const Animator& a) { return a.GetFloat(speed); },
         [](const Animator& a) { return a.GetFloat("Speed"); }, 2.5f},
        {"integer", [](Animator& a) { a.SetInteger("Gear", 3); },
         [&](const Animator& a) { return static_cast<float>(a.GetInteger(gear)); },
         [](const Animator& a) { return static_cast<float>(a.GetInteger("Gear")); }, 3.0f},
    };
    for (const Case& c : cases) {
        c.set(animator);
        EXPECT_EQ(c.byHash(animator), c.expected) << c.what;
        EXPECT_EQ(c.byName(animator), c.expected) << c.what;
    }
    // The message after << is evaluated only when the check fails, and then there is a line for
    // front() to return.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(AnimatorTest, UnknownNameIsLoggedOncePerNameWithTheController) {
    SceneNode& node = scene.CreateNode("arm");
    Animator& animator = Animate(node, LiftController());
    // Twelve calls with unknown names give two log lines: a name is reported once, whichever
    // setter or getter used it and however many frames repeat it.
    for (int frame = 0; frame < 3; ++frame) {
        animator.SetTrigger("Nope");
        animator.SetBool("Nope", true);
        animator.SetFloat("Lever", 1.0f);
        EXPECT_EQ(animator.GetInteger("Lever"), 0);
        Step(0.1f);
    }
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Idle"));
    // An ASSERT, because the checks below index both lines and must not run if there are fewer.
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[0].find("controller 'lift' has no parameter 'Nope'"), std::string::npos)
        << logLines[0];
    EXPECT_NE(logLines[1].find("controller 'lift' has no parameter 'Lever'"), std::string::npos)
        << logLines[1];

    struct Case {
        const char* name;
        bool has;
    };
    // "go" must not match "Go": case counts in parameter names.
    const Case cases[] = {
        {"Go", true}, {"Open", true}, {"Nope", false}, {"", false}, {"go", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(animator.HasParameter(c.name), c.has) << c.name;
    }
    Animator& bare = scene.CreateNode("bare").AddComponent<Animator>();
    EXPECT_FALSE(bare.HasParameter("Go")) << "no controller";
    // "go" was not reported before, so a lookup that logged it would have added a line here.
    EXPECT_EQ(logLines.size(), 2u) << "HasParameter logs nothing";
}

}  // namespace

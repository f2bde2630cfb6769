/*
 * Plays sequences frame by frame and compares positions, callback counts and event times with
 * values worked out from the timeline. A sequence is built first, by appending, joining or
 * inserting tweens and callbacks; once it has started it drives its children itself and takes no
 * more. A child reads its start value when the timeline reaches it, so what happened to the node
 * before then counts. Nodes `a` and `b` are taken to start at the origin.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/tween/tweens.h"
#include "tests/engine/tween/tween_fixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::SceneNode;
using engine::Tween;
using engine::Tweens;
using engine::TweenSequence;
using engine::Vec3;
using fixtures::ExpectNear;
using fixtures::FRAME;

class TweenSequenceTest : public fixtures::TweenFixture {
protected:
    // Records "<what>" with the scene time at which it happened.
    std::function<void()> Stamp(std::string what) {
        return [this, what] { events.emplace_back(what, time.TimeSinceStart()); };
    }

    static void ExpectYaw(const SceneNode& of, float degrees) {
        fixtures::ExpectSameRotation(of.LocalRotation(), engine::QuatFromEuler({0, degrees, 0}));
    }

    SceneNode& a = scene.CreateNode("a");
    SceneNode& b = scene.CreateNode("b");
    std::vector<std::pair<std::string, double>> events;
};

TEST_F(TweenSequenceTest, AppendIntervalCallbackAndInsertFollowTheTimeline) {
    float alpha = 0.0f;
    // The pieces land at these times: `a` from 0 to 1 s, alpha from 0.25 to 0.75, the callback and
    // the start of `b` at 1.5, the inserted callback at 2, the end of `b` at 2.5. Both inserts
    // fall inside the appended part, so they do not lengthen it.
    TweenSequence sequence = Tweens::Sequence()
                                 .Append(Tweens::Move(a, {1, 0, 0}, 1.0f)
                                             .SetEase(Ease::Linear)
                                             .OnStart(Stamp("a.start"))
                                             .OnComplete(Stamp("a.done")))
                                 .AppendInterval(0.5f)
                                 .AppendCallback(Stamp("callback"))
                                 .Append(Tweens::Move(b, {0, 1, 0}, 1.0f)
                                             .SetEase(Ease::Linear)
                                             .OnStart(Stamp("b.start"))
                                             .OnComplete(Stamp("b.done")))
                                 .Insert(0.25f, Tweens::To([&] { return alpha; },
                                                           [&](float v) { alpha = v; }, 1.0f, 0.5f)
                                                    .SetEase(Ease::Linear)
                                                    .OnStart(Stamp("alpha.start")))
                                 .InsertCallback(2.0f, Stamp("inserted"))
                                 .OnComplete(Stamp("sequence.done"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);
    Run(0.5f);
    EXPECT_NEAR(a.Position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(alpha, 0.5f, 1e-3f);
    Run(0.5f);
    b.SetPosition({5, 0, 0});  // b reads its start when the timeline reaches it, at 1.5 s
    Run(1.0f);
    ExpectNear(b.Position(), {2.5f, 0.5f, 0}, 1e-3f);
    Run(1.0f);
    EXPECT_EQ(b.Position(), Vec3(0, 1, 0));
    EXPECT_FALSE(sequence.IsActive());

    // At equal times the order of building decides: the callback at 1.5 s comes before `b` starts.
    // The sequence completes after its last child. The first start is reported by the first frame,
    // hence FRAME and not 0.
    const std::vector<std::pair<std::string, double>> expected{
        {"a.start", FRAME}, {"alpha.start", 0.25}, {"a.done", 1.0}, {"callback", 1.5},
        {"b.start", 1.5},   {"inserted", 2.0},     {"b.done", 2.5}, {"sequence.done", 2.5}};
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].first, expected[i].first) << i;
        EXPECT_NEAR(events[i].second, expected[i].second, FRAME) << expected[i].first;
    }
}

TEST_F(TweenSequenceTest, TheSequenceEaseShapesTheWholeTimeline) {
    // The ease bends the timeline's clock: after 1 s of 2 the sequence stands at 0.25 * 2 = 0.5 s,
    // where the linear child has covered a quarter of its 4 units.
    Tweens::Sequence()
        .SetEase(Ease::InQuad)
        .Append(Tweens::Move(a, {4, 0, 0}, 2.0f).SetEase(Ease::Linear));
    Run(1.0f);
    EXPECT_NEAR(a.Position().x, 1.0f, 1e-3f) << "half the time is a quarter of the way";
    Run(1.0f);
    EXPECT_EQ(a.Position(), Vec3(4, 0, 0));
}

TEST_F(TweenSequenceTest, WithoutAnEaseTheTimelineIsLinearAndChildrenUseTheDefault) {
    tweens.SetDefaultEase(Ease::InQuad);
    // At 2 s the child is half-way and InQuad gives 0.25 * 4 = 1. Were the default ease applied to
    // the sequence as well, its timeline would stand at 4 / 9 * 3 = 1.33 s and x would be about
    // 0.11.
    Tweens::Sequence().AppendInterval(1.0f).Append(Tweens::Move(a, {4, 0, 0}, 2.0f));
    Run(2.0f);
    EXPECT_NEAR(a.Position().x, 1.0f, 1e-3f);
}

TEST_F(TweenSequenceTest, RotationInsertedAtZeroFillsItsShareOfTheTimeline) {
    Tweens::Sequence()
        .Append(Tweens::Move(a, {2, 0, 0}, 2.0f).SetEase(Ease::Linear))
        .Insert(0.0f, Tweens::LocalRotate(a, {0, 90, 0}, 0.3f).SetEase(Ease::Linear));
    Run(0.15f);
    ExpectYaw(a, 45.0f);
    Run(0.15f);
    ExpectYaw(a, 90.0f);
    Run(0.7f);
    ExpectYaw(a, 90.0f);  // it rests at its end while the move goes on
    EXPECT_NEAR(a.Position().x, 1.0f, 1e-3f);
    Run(1.0f);
    EXPECT_EQ(a.Position(), Vec3(2, 0, 0));
}

TEST_F(TweenSequenceTest, ChildrenReadTheirStartWhenReached) {
    // The second move takes its start from where the first one ended. Read at build time, the
    // start would be the origin and x would be 2.5 at 1.5 s, not 5. The joined scale starts along
    // with it at 1 s and is then half-way from 1 to 3.
    Tweens::Sequence()
        .Append(Tweens::Move(a, {5, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .Append(Tweens::Move(a, {5, 0, 5}, 1.0f).SetEase(Ease::Linear))
        .Join(Tweens::Scale(a, 3.0f, 1.0f).SetEase(Ease::Linear));
    Run(1.5f);
    ExpectNear(a.Position(), {5, 0, 2.5f}, 1e-3f);
    ExpectNear(a.LocalScale(), {2, 2, 2}, 1e-3f, "joined with the second move");
}

TEST_F(TweenSequenceTest, NestedSequencePlaysAtItsPlace) {
    // Two loops of 1 s make the inner sequence 2 s long, which after the 1 s interval gives 3. At
    // 2.5 s the inner one stands at 1.5 s, half-way through its return.
    TweenSequence inner = Tweens::Sequence().Append(
        Tweens::Move(a, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo));
    TweenSequence outer = Tweens::Sequence().AppendInterval(1.0f).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 3.0f);
    Run(1.5f);
    EXPECT_NEAR(a.Position().x, 0.5f, 1e-3f);
    Run(1.0f);
    EXPECT_NEAR(a.Position().x, 0.5f, 1e-3f) << "on its way back";
    Run(1.0f);
    EXPECT_EQ(a.Position(), Vec3(0, 0, 0));
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenSequenceTest, LoopingSequencesReplayTheirChildrenAndCallbacks) {
    struct Case {
        LoopType type;
        float at;
        float expectedX;
        int expectedCalls;
    };
    // The callback at 0.5 s comes round again at 1.5 s, on the way back in a Yoyo loop too.
    // Incremental gives the same 0.25 as Restart at 1.25 s: the child's movement does not add up
    // from loop to loop.
    const Case cases[] = {
        {LoopType::Restart, 1.25f, 0.25f, 1},     {LoopType::Restart, 1.75f, 0.75f, 2},
        {LoopType::Restart, 3.0f, 1.0f, 2},       {LoopType::Yoyo, 1.25f, 0.75f, 1},
        {LoopType::Yoyo, 1.75f, 0.25f, 2},        {LoopType::Yoyo, 3.0f, 0.0f, 2},
        {LoopType::Incremental, 1.25f, 0.25f, 1},
    };
    for (const Case& c : cases) {
        SceneNode& mover = scene.CreateNode("mover");
        int calls = 0;
        TweenSequence sequence =
            Tweens::Sequence()
                .Append(Tweens::Move(mover, {1, 0, 0}, 1.0f).SetEase(Ease::Linear))
                .InsertCallback(0.5f, [&] { ++calls; })
                .SetLoops(2, c.type);
        Run(c.at);
        EXPECT_NEAR(mover.Position().x, c.expectedX, 1e-3f)
            << static_cast<int>(c.type) << " at " << c.at;
        EXPECT_EQ(calls, c.expectedCalls) << static_cast<int>(c.type) << " at " << c.at;
        // A sequence checked at 1.25 s or 1.75 s is still playing, and its callback refers to this
        // round's `calls`, so it is ended before that goes out of scope.
        sequence.Kill();
    }
}

TEST_F(TweenSequenceTest, RestartRewindsChildrenAndReplaysCallbacksOnce) {
    int calls = 0;
    TweenSequence sequence = Tweens::Sequence()
                                 .Append(Tweens::Move(a, {1, 0, 0}, 1.0f).SetEase(Ease::Linear))
                                 .Append(Tweens::Move(b, {0, 1, 0}, 1.0f).SetEase(Ease::Linear))
                                 .InsertCallback(0.5f, [&] { ++calls; })
                                 .SetAutoKill(false);
    // Stops with `a` finished and `b` half-way, so Restart has to rewind a child that is done as
    // well as one in motion, before another frame runs.
    Run(1.5f);
    sequence.Restart();
    EXPECT_EQ(a.Position(), Vec3(0, 0, 0)) << "rewound at once";
    EXPECT_EQ(b.Position(), Vec3(0, 0, 0));
    EXPECT_EQ(calls, 1) << "rewinding runs no callback";
    Run(0.75f);
    EXPECT_NEAR(a.Position().x, 0.75f, 1e-3f);
    EXPECT_EQ(calls, 2);
    Run(1.5f);
    EXPECT_EQ(b.Position(), Vec3(0, 1, 0));
    EXPECT_TRUE(sequence.IsActive()) << "kept without auto-kill";
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenSequenceTest, KillStopsEverythingOrCompletesIt) {
    struct Case {
        bool complete;
        Vec3 expectedB;
        int expectedCalls;
    };
    // Completing runs the three callbacks still ahead: the appended one, the OnComplete of `b` and
    // the sequence's own. A plain kill at 0.5 s leaves `b` where it was, since its turn comes at 1
    // s.
    for (const Case c : {Case{false, {0, 0, 0}, 0}, Case{true, {0, 1, 0}, 3}}) {
        a.SetPosition({0, 0, 0});
        b.SetPosition({0, 0, 0});
        int calls = 0;
        Tween first = Tweens::Move(a, {1, 0, 0}, 1.0f);
        TweenSequence sequence =
            Tweens::Sequence()
                .Append(first)
                .AppendCallback([&] { ++calls; })
                .Append(Tweens::Move(b, {0, 1, 0}, 1.0f).OnComplete([&] { ++calls; }))
                .OnComplete([&] { ++calls; });
        Run(0.5f);
        sequence.Kill(c.complete);
        Run(2.0f);
        EXPECT_EQ(b.Position(), c.expectedB) << c.complete;
        EXPECT_EQ(calls, c.expectedCalls) << c.complete;
        EXPECT_FALSE(first.IsActive()) << "children go with their sequence";
    }
}

TEST_F(TweenSequenceTest, ChildWhoseNodeDiesIsSkippedAndTheRestPlaysOn) {
    int completes = 0;
    TweenSequence sequence = Tweens::Sequence()
                                 .Append(Tweens::Move(a, {1, 0, 0}, 1.0f))
                                 .Append(Tweens::Move(b, {0, 1, 0}, 1.0f).SetEase(Ease::Linear))
                                 .OnComplete([&] { ++completes; });
    Run(0.5f);
    scene.DestroyImmediate(a);
    // The dead child's second stays on the timeline: `b` still starts at 1 s and is half-way at
    // 1.5 s.
    Run(1.0f);
    EXPECT_TRUE(sequence.IsActive());
    EXPECT_NEAR(b.Position().y, 0.5f, 1e-3f);
    Run(1.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenSequenceTest, PlacedTweensBelongToTheSequence) {
    std::vector<std::string> warnings;
    auto previous = engine::Log::SetSink(
        [&](engine::LogLevel, std::string_view line) { warnings.emplace_back(line); });
    Tween move = Tweens::Move(a, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    TweenSequence sequence = Tweens::Sequence().AppendInterval(1.0f).Append(move);
    EXPECT_EQ(tweens.ActiveCount(), 1u) << "only the sequence plays on its own";
    move.Pause();
    Run(0.5f);
    EXPECT_EQ(a.Position(), Vec3(0, 0, 0)) << "not advanced on its own";
    Run(1.0f);
    EXPECT_NEAR(a.Position().x, 0.5f, 1e-3f) << "the pause call on the child was ignored";
    EXPECT_TRUE(move.IsPlaying());

    // Building rules: once started, nothing more; a tween goes in one sequence; no cycles.
    sequence.Append(Tweens::Move(b, {1, 0, 0}, 1.0f));
    TweenSequence other = Tweens::Sequence().Append(move);
    other.Append(other);
    // This placement is allowed, empty though `other` is, and it closes `other` to further
    // building, so the next line draws the fifth warning.
    TweenSequence outer = Tweens::Sequence().Append(other);
    other.AppendInterval(1.0f);
    engine::Log::SetSink(previous);
    ASSERT_EQ(warnings.size(), 5u);
    EXPECT_NE(warnings[0].find("belongs to a sequence"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("already started"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("already in a sequence"), std::string::npos) << warnings[2];
    EXPECT_NE(warnings[3].find("itself"), std::string::npos) << warnings[3];
    EXPECT_NE(warnings[4].find("placed in another"), std::string::npos) << warnings[4];
    // Refused calls leave no trace: `other` is still empty, so `outer` has length 0, and
    // `sequence` keeps its 1 + 1 = 2 s.
    EXPECT_FLOAT_EQ(outer.Duration(), 0.0f);
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.0f);
}

}  // namespace

// The life of a play: stopping by itself after its duration, the stop report to the node's
// listeners (once per play), Play and Stop over a hierarchy, stop actions, and listeners that
// destroy what they were told about.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/effects/effects_fixture.h"

namespace {

using engine::ParticleEffect;
using engine::ParticleEffectSettings;
using engine::ParticleStopAction;
using engine::SceneNode;
using engine::StopBehavior;
using fixtures::StopCounter;

// Follows effects from Play to the stop report and checks when they count as emitting, playing and
// alive. Most tests attach StopCounter listeners to the effects' nodes, run frames, and compare
// the number of reports with the moment the last particle should be gone. The one-shot used here
// emits for one second and its particles live half a second, so a play is over after at most 90
// frames; runs of 100 frames are chosen to pass that point. Listeners that destroy nodes leave
// references dangling, so such tests ask a Ref or the scene instead.
class ParticleStopTest : public fixtures::EffectsFixture {
protected:
    // One second of 10 particles per second, each living half a second.
    ParticleEffect& OneShot(std::string name, SceneNode* parent = nullptr) {
        return MakeEffect(
            std::move(name),
            [](ParticleEffectSettings& s) {
                s.emissionRate = 10.0f;
                s.startLifetimeMin = s.startLifetimeMax = 0.5f;
            },
            parent);
    }
};

TEST_F(ParticleStopTest, AOneShotStopsEmittingAfterItsDurationAndReportsOnceWhenEmpty) {
    ParticleEffect& effect = OneShot("puff");
    auto& counter = effect.Node().AddComponent<StopCounter>();
    auto& disabled = effect.Node().AddComponent<StopCounter>();
    disabled.SetEnabled(false);
    effect.Play();
    Steps(59);
    EXPECT_TRUE(effect.IsEmitting());
    Step();
    EXPECT_FALSE(effect.IsEmitting()) << "one second of emission";
    EXPECT_TRUE(effect.IsPlaying()) << "still playing while its particles live";
    EXPECT_TRUE(effect.IsAlive());
    const size_t left = effect.ParticleCount();
    EXPECT_GT(left, 0u);
    Steps(10);
    EXPECT_LT(effect.ParticleCount(), left) << "no new particles, the old ones die";
    EXPECT_EQ(counter.stops, 0) << "not while particles live";
    Steps(20);
    EXPECT_EQ(effect.ParticleCount(), 0u);
    EXPECT_EQ(counter.stops, 1);
    EXPECT_EQ(disabled.stops, 0) << "disabled listeners are skipped";
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_FALSE(effect.IsAlive());
    // Another second of frames on the finished effect, to show that being empty does not trigger
    // the report again.
    Steps(60);
    EXPECT_EQ(counter.stops, 1) << "exactly once per play";
}

// With a duration of zero and nothing to emit there is no last particle whose death could trigger
// the report, so the first update has to end the play by itself.
TEST_F(ParticleStopTest, AnEffectThatNeverEmitsStillStopsAndReports) {
    ParticleEffect& effect =
        MakeEffect("empty", [](ParticleEffectSettings& s) { s.duration = 0.0f; });
    auto& counter = effect.Node().AddComponent<StopCounter>();
    effect.Play();
    Step();
    EXPECT_EQ(counter.stops, 1);
}

TEST_F(ParticleStopTest, StopBehaviours) {
    struct Case {
        const char* name;
        StopBehavior behavior;
        // Reports expected directly after Stop, before another frame runs. It is 1 where the
        // particles are cleared and 0 where they are left to die.
        int stopsAtOnce;
    };
    for (const Case c :
         {Case{"clear reports at once", StopBehavior::StopEmittingAndClear, 1},
          Case{"emitting waits for the last particle", StopBehavior::StopEmitting, 0}}) {
        SCOPED_TRACE(c.name);
        ParticleEffect& effect = MakeEffect(c.name, [](ParticleEffectSettings& s) {
            s.looping = true;
            s.emissionRate = 30.0f;
            s.startLifetimeMin = s.startLifetimeMax = 0.5f;
        });
        auto& counter = effect.Node().AddComponent<StopCounter>();
        effect.Play();
        // Half a second at 30 particles per second leaves around 15 alive, so the two behaviours
        // have something to differ on.
        Steps(30);
        ASSERT_GT(effect.ParticleCount(), 0u);
        effect.Stop(true, c.behavior);
        // An explicit Stop ends playing at once, even while particles remain. This differs from a
        // one-shot running out, which counts as playing until its last particle is gone.
        EXPECT_FALSE(effect.IsPlaying());
        EXPECT_EQ(counter.stops, c.stopsAtOnce);
        EXPECT_EQ(effect.ParticleCount() == 0, c.stopsAtOnce == 1);
        // One frame more than the half second lifetime, so the youngest particle left by
        // StopEmitting is gone too and the delayed report has arrived.
        Steps(31);
        EXPECT_EQ(effect.ParticleCount(), 0u);
        EXPECT_EQ(counter.stops, 1);
        effect.Stop(true, c.behavior);
        EXPECT_EQ(counter.stops, 1) << "stopping a stopped effect reports nothing";

        // A replay is a new play with its own report.
        effect.Play();
        Steps(5);
        EXPECT_GT(effect.ParticleCount(), 0u);
        effect.Stop(true, StopBehavior::StopEmittingAndClear);
        // One report from the first play and one from the second, whichever behaviour ended the
        // first.
        EXPECT_EQ(counter.stops, 2);
        scene.DestroyImmediate(effect.Node());
    }
}

TEST_F(ParticleStopTest, PlayAndStopReachDescendantEffectsWhenAsked) {
    ParticleEffect& root = OneShot("root");
    ParticleEffect& child = OneShot("child", &root.Node());
    ParticleEffect& grandchild = OneShot("grandchild", &child.Node());
    SceneNode& hidden = scene.CreateNode("hidden", &root.Node());
    ParticleEffect& inactive = OneShot("inactive", &hidden);
    // The effect's own node stays active; it is inactive only through its parent, and Play must
    // respect that as well.
    hidden.SetActive(false);

    root.Play(false);
    EXPECT_TRUE(root.IsPlaying());
    EXPECT_FALSE(child.IsPlaying());

    // Without an argument Play covers the descendants. The root is already playing here, which
    // must not keep the call from reaching them.
    root.Play();
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_TRUE(grandchild.IsPlaying());
    EXPECT_FALSE(inactive.IsPlaying()) << "an inactive effect does not play";
    Steps(10);
    EXPECT_GT(grandchild.ParticleCount(), 0u);
    EXPECT_TRUE(root.IsAlive());

    auto& childCounter = child.Node().AddComponent<StopCounter>();
    root.Stop(false, StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child.IsPlaying());
    // The root was stopped by the call before, yet the walk still has to go down to the child and
    // grandchild.
    root.Stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(grandchild.IsPlaying());
    EXPECT_EQ(grandchild.ParticleCount(), 0u);
    EXPECT_EQ(childCounter.stops, 1) << "each effect reports to its own node";
    EXPECT_FALSE(root.IsAlive());
}

TEST_F(ParticleStopTest, StopActionsRunAfterTheListeners) {
    ParticleEffect& disabling = OneShot("disabling");
    // Set after the node woke, so the action has to be read from the settings later and not fixed
    // on waking.
    disabling.Settings().stopAction = ParticleStopAction::Disable;
    ParticleEffect& destroying = OneShot("destroying");
    destroying.Settings().stopAction = ParticleStopAction::Destroy;
    auto& disablingCounter = disabling.Node().AddComponent<StopCounter>();
    bool activeWhenTold = false;
    // Records whether the node was still active during the report. If the Disable action ran
    // before the listeners, this would be false.
    disablingCounter.onStop = [&activeWhenTold](ParticleEffect& effect) {
        activeWhenTold = effect.Node().ActiveSelf();
    };
    // Taken while the node exists, because after its destruction the plain reference may not be
    // used and only the Ref can tell that it is gone.
    const engine::Ref<SceneNode> destroyed(destroying.Node());
    disabling.Play();
    destroying.Play();
    Steps(100);
    EXPECT_EQ(disablingCounter.stops, 1);
    EXPECT_TRUE(activeWhenTold);
    EXPECT_FALSE(disabling.Node().ActiveSelf());
    EXPECT_FALSE(destroyed.IsAlive());

    // A pooled effect comes back with playOnAwake and reports again.
    disabling.Settings().playOnAwake = true;
    // Activating the node again is enough to start a play through playOnAwake; the check below
    // runs before any frame.
    disabling.Node().SetActive(true);
    EXPECT_TRUE(disabling.IsPlaying());
    Steps(100);
    EXPECT_EQ(disablingCounter.stops, 2);
}

// Each listener changes the scene while the effects are being advanced, so the walk must cope with
// effects that restart, leave or vanish in the middle of it.
TEST_F(ParticleStopTest, ListenersMayReplayDeactivateOrDestroyDuringTheReport) {
    // Replaying from the report starts a new play; the stop action of the old one is dropped.
    ParticleEffect& looped = OneShot("replayed");
    looped.Settings().stopAction = ParticleStopAction::Disable;
    auto& replayer = looped.Node().AddComponent<StopCounter>();
    replayer.onStop = [](ParticleEffect& effect) { effect.Play(); };

    // Destroying the node at once while the system walks its effects: the listener after it on
    // the same node is not reached, and other effects carry on.
    ParticleEffect& doomed = OneShot("doomed");
    auto& destroyer = doomed.Node().AddComponent<StopCounter>();
    auto& after = doomed.Node().AddComponent<StopCounter>();
    ParticleEffect& neighbour = OneShot("neighbour");
    auto& neighbourCounter = neighbour.Node().AddComponent<StopCounter>();
    destroyer.onStop = [this, &neighbour](ParticleEffect& effect) {
        // Last: the destruction takes this listener (and this closure) with it.
        neighbour.Node().SetActive(false);
        scene.DestroyImmediate(effect.Node());
    };

    looped.Play();
    doomed.Play();
    // The first play ends by frame 90 at the latest and its replay needs well over the remaining
    // frames, so the replayed effect is still playing when the checks run.
    Steps(100);
    // Looked up by name because the reference to the destroyed effect is no longer valid.
    EXPECT_EQ(scene.FindNode("doomed"), nullptr);
    (void)after;  // destroyed with its node: only reachable through the scene
    EXPECT_EQ(neighbourCounter.stops, 0) << "deactivated before it was advanced";
    EXPECT_EQ(effects.EffectCount(), 1u) << "only the replayed effect is left";
    EXPECT_GE(replayer.stops, 1);
    // Had the Disable action of the finished play still been carried out after the replay, the
    // node would be inactive here.
    EXPECT_TRUE(looped.Node().ActiveSelf());
    EXPECT_TRUE(looped.IsPlaying());
}

// Stop is running as a member of the very effect that the child's listener destroys. After each
// report it therefore has to check that the effect and the nodes still to be visited exist before
// touching them.
TEST_F(ParticleStopTest, ListenerDestroyingTheNodeFromStopIsSafe) {
    ParticleEffect& effect = OneShot("pooled");
    ParticleEffect& child = OneShot("child", &effect.Node());
    auto& counter = child.Node().AddComponent<StopCounter>();
    // The child's report destroys the parent while Stop still walks the hierarchy.
    counter.onStop = [this, &effect](ParticleEffect&) { scene.DestroyImmediate(effect.Node()); };
    effect.Play();
    Steps(2);
    const engine::Ref<SceneNode> node(effect.Node());
    effect.Stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(node.IsAlive());
    // Further frames make the system walk its effects again, which would reach the destroyed ones
    // if they were still listed.
    Steps(2);
}

// A copy takes over the settings, here the burst of 5, but neither the particles nor the playing
// state. It counts as an effect of its own from the start, and playing it leaves the particles of
// the original as they were.
TEST_F(ParticleStopTest, CopiesStartWithoutParticlesAndPlayOnTheirOwn) {
    ParticleEffect& original = MakeEffect("original", [](ParticleEffectSettings& s) {
        s.bursts = {{0.0f, 5}};
    });
    original.Play();
    Step();
    auto& copy = scene.Instantiate(original);
    EXPECT_EQ(copy.ParticleCount(), 0u);
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_EQ(effects.EffectCount(), 2u);
    copy.Play();
    Step();
    EXPECT_EQ(copy.ParticleCount(), 5u);
    EXPECT_EQ(original.ParticleCount(), 5u);
}

}  // namespace

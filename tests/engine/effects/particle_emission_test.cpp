// Emission and simulation of a particle effect: bursts and rate over time, start delay and
// looping, motion under speed and gravity, lifetimes, colour and size over life, seeds, and the
// particle arrays staying put from frame to frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "tests/engine/effects/effects_fixture.h"
#include "tests/fixtures/allocation_counter.h"
#include "tests/fixtures/expect_vec.h"

// Counting replacements of the global allocation functions for this test binary: they allocate
// as usual and let a test see whether a frame allocated anything.

namespace {

using engine::ParticleBurst;
using engine::ParticleEffect;
using engine::ParticleEffectSettings;
using engine::ParticleShape;
using engine::ParticleSpace;
using engine::Vec3;
using engine::Vec4;
using fixtures::FRAME;

// Runs particle effects through the engine's frame loop and compares their particle arrays with
// values worked out by hand. Each test builds effects with MakeEffect, whose defaults leave
// emission, speed and spread off, so only what the configure lambda turns on can affect the
// result. Play starts an effect but emits nothing by itself; particles appear when Step or Steps
// runs frames, and the arrays are read afterwards. Expected numbers therefore follow from frame
// count times frame length. Tests that loop over cases destroy the node after each one, and tests
// that redirect the log put the old sink back before their captured lines go away.
class ParticleEmissionTest : public fixtures::EffectsFixture {};

// One row of the emission table. The simulated time is frames times frameTime, and expected is the
// number of particles at its end; MakeEffect gives them 100 seconds to live, so none die in
// between and the count equals everything emitted.
struct EmissionCase {
    std::string name;
    float rate;
    std::vector<ParticleBurst> bursts;
    float duration;
    bool looping;
    float startDelay;
    float frameTime;
    int frames;
    int expected;
};

TEST_F(ParticleEmissionTest, EmitsBurstsAndRateOverTimeWithinOneParticle) {
    // The expected counts are delay-adjusted time times rate, plus the bursts that came due. For
    // "rate plus bursts", 45 frames are 0.75 s, so 20 * 0.75 = 15, plus 5 and 7, gives 27. For
    // "looping repeats the bursts each cycle", 61 frames pass 0, 0.5 and 1.0 s, so the burst of 5
    // fires three times. For "start delay then emission", 90 frames minus the 0.5 s delay leave
    // one second, so 10 + 3 = 13.
    const std::vector<EmissionCase> cases{
        {"burst at 0 on the first update", 0.0f, {{0.0f, 30}}, 1.0f, false, 0.0f, FRAME, 1, 30},
        {"rate over one second", 10.0f, {}, 5.0f, false, 0.0f, FRAME, 60, 10},
        {"rate over 0.7 s at 30 Hz", 50.0f, {}, 5.0f, false, 0.0f, 1.0f / 30.0f, 21, 35},
        {"rate plus bursts", 20.0f, {{0.0f, 5}, {0.5f, 7}}, 5.0f, false, 0.0f, FRAME, 45, 27},
        {"a later burst waits for its time", 0.0f, {{0.5f, 7}}, 5.0f, false, 0.0f, FRAME, 29, 0},
        {"emission ends with the duration", 10.0f, {}, 1.0f, false, 0.0f, FRAME, 120, 10},
        {"a burst at the very end of a one-shot fires",
         0.0f,
         {{1.0f, 4}},
         1.0f,
         false,
         0.0f,
         FRAME,
         61,
         4},
        {"looping repeats the bursts each cycle",
         0.0f,
         {{0.0f, 5}},
         0.5f,
         true,
         0.0f,
         FRAME,
         61,
         15},
        {"looping keeps the rate", 10.0f, {}, 0.5f, true, 0.0f, FRAME, 120, 20},
        {"start delay holds everything back", 10.0f, {{0.0f, 3}}, 5.0f, false, 0.5f, FRAME, 29, 0},
        {"start delay then emission", 10.0f, {{0.0f, 3}}, 5.0f, false, 0.5f, FRAME, 90, 13},
        {"one long frame emits the whole second",
         10.0f,
         {{0.0f, 2}},
         5.0f,
         false,
         0.0f,
         1.0f,
         1,
         12},
    };
    for (const EmissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda may hold the row by reference because MakeEffect calls it before returning.
        ParticleEffect& effect = MakeEffect(c.name, [&c](ParticleEffectSettings& s) {
            s.emissionRate = c.rate;
            s.bursts = c.bursts;
            s.duration = c.duration;
            s.looping = c.looping;
            s.startDelay = c.startDelay;
        });
        effect.Play();
        EXPECT_EQ(effect.ParticleCount(), 0u) << "nothing is emitted before the first update";
        Steps(c.frames, c.frameTime);
        // Summed float frame times can land just before or after the moment a particle is due, so
        // one particle either way is accepted. A lost or doubled burst in the table is at least
        // two particles and still fails.
        EXPECT_NEAR(static_cast<double>(effect.ParticleCount()), c.expected, 1.0);
        // Without this the effect would stay in the scene and be advanced along with those of the
        // following rows.
        scene.DestroyImmediate(effect.Node());
    }
}

// The burst alone asks for 20 particles and ten frames of rate for about 16 more, while none die,
// so the effect keeps running into the limit of 8. The capacity check shows that the arrays are
// sized to the limit and do not grow past it.
TEST_F(ParticleEmissionTest, MaxParticlesCapsTheCount) {
    ParticleEffect& effect = MakeEffect("capped", [](ParticleEffectSettings& s) {
        s.maxParticles = 8;
        s.bursts = {{0.0f, 20}};
        s.emissionRate = 100.0f;
    });
    effect.Play();
    Steps(10);
    EXPECT_EQ(effect.ParticleCount(), 8u);
    EXPECT_EQ(effect.Particles().Capacity(), 8u);
}

// One particle from a burst at 0 is as old as the frames run since Play.
TEST_F(ParticleEmissionTest, ParticlesMoveWithSpeedAndGravityAndDieAfterTheirLifetime) {
    struct Case {
        std::string name;
        ParticleSpace space;
        Vec3 nodeEuler;
        // The node is turned 90 degrees about y, which takes its forward axis +z to world +x. In
        // world space the arrays hold the turned velocity (2, 0, 0); in local space they hold the
        // unturned (0, 0, 2).
        Vec3 expectedVelocityAtBirth;  // in the particle arrays' space
    };
    const Vec3 start(1.0f, 2.0f, 3.0f);
    // Half of the standard gravity, matching gravityModifier 0.5 below: -4.905 along y.
    const float g = -9.81f * 0.5f;
    const std::vector<Case> cases{
        {"world space, node turned to +x", ParticleSpace::World, {0, 90, 0}, {2, 0, 0}},
        {"local space keeps the node's axes", ParticleSpace::Local, {0, 90, 0}, {0, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleEffect& effect = MakeEffect(c.name, [&c](ParticleEffectSettings& s) {
            s.simulationSpace = c.space;
            s.bursts = {{0.0f, 1}};
            s.startSpeedMin = s.startSpeedMax = 2.0f;
            s.startLifetimeMin = s.startLifetimeMax = 1.0f;
            s.gravityModifier = 0.5f;
        });
        // The node is placed before Play and the first update, because a world space particle
        // takes its birth position and direction from the node when it is emitted.
        effect.Node().SetPosition(start);
        effect.Node().SetEulerAngles(c.nodeEuler);
        effect.Play();
        Steps(30);
        ASSERT_EQ(effect.ParticleCount(), 1u);
        // Thirty frames of 1/60 s, which is half of the particle's one second of life.
        const float t = 0.5f;
        // Local positions are relative to the node, so its position must not be added for them.
        const Vec3 origin = c.space == ParticleSpace::World ? start : Vec3(0.0f);
        // Local particles fall along world -y too, expressed in the node's axes.
        Vec3 gravity(0.0f, g, 0.0f);
        if (c.space == ParticleSpace::Local) {
            gravity = glm::inverse(effect.Node().Rotation()) * gravity;
        }
        // The closed form for constant acceleration. In world space x is 1 + 2 * 0.5 = 2 and y is
        // 2 - 0.5 * 4.905 * 0.25, about 1.387. The tolerance of 1e-3 demands an integration that
        // is exact for constant gravity: updating velocity first and then moving by it would be
        // off by about 0.02 after 30 frames.
        const Vec3 expected = origin + c.expectedVelocityAtBirth * t + 0.5f * gravity * t * t;
        fixtures::ExpectNear(effect.Particles().Positions()[0], expected, 1e-3f, "position");
        fixtures::ExpectNear(effect.Particles().Velocities()[0],
                             c.expectedVelocityAtBirth + gravity * t, 1e-3f, "velocity");
        EXPECT_NEAR(effect.Particles().RemainingLifetimes()[0], 0.5f, 1e-4f);
        // Compared exactly, since the full lifetime stays as drawn while only the remaining one
        // counts down, and a range with equal ends has to yield that very value.
        EXPECT_EQ(effect.Particles().Lifetimes()[0], 1.0f);

        // These bring the age to 59 frames, and the single step after them to 60, which is exactly
        // one second.
        Steps(29);
        EXPECT_EQ(effect.ParticleCount(), 1u) << "alive one frame before its lifetime is over";
        Step();
        EXPECT_EQ(effect.ParticleCount(), 0u) << "gone on the frame its lifetime ends";
        scene.DestroyImmediate(effect.Node());
    }
}

// Both effects emit one motionless particle at x = 5, then their nodes jump to x = -5. Only the
// space in which the positions are stored decides where each particle is after the next frame.
TEST_F(ParticleEmissionTest, WorldSpaceParticlesStayBehindLocalOnesFollowTheNode) {
    ParticleEffect& world = MakeEffect("world", [](ParticleEffectSettings& s) {
        s.simulationSpace = ParticleSpace::World;
        s.bursts = {{0.0f, 1}};
    });
    ParticleEffect& local = MakeEffect("local", [](ParticleEffectSettings& s) {
        s.simulationSpace = ParticleSpace::Local;
        s.bursts = {{0.0f, 1}};
    });
    world.Node().SetPosition({5, 0, 0});
    local.Node().SetPosition({5, 0, 0});
    world.Play();
    local.Play();
    Step();
    world.Node().SetPosition({-5, 0, 0});
    local.Node().SetPosition({-5, 0, 0});
    Step();
    fixtures::ExpectNear(world.Particles().Positions()[0], {5, 0, 0}, 1e-5f, "world");
    // Local positions are meaningful only through the node's current transform, so the point is
    // converted to world space before comparing.
    fixtures::ExpectNear(local.Node().TransformPoint(local.Particles().Positions()[0]), {-5, 0, 0},
                         1e-5f, "local, placed by the node");
}

// All three shapes receive the same radius and cone angle, so the point case also checks that a
// point emitter uses neither. Two hundred particles sample each random range widely enough to make
// a draw outside it likely to show.
TEST_F(ParticleEmissionTest, ShapesAndRangesBoundEveryParticle) {
    struct Case {
        ParticleShape shape;
        const char* name;
    };
    for (const Case c : {Case{ParticleShape::Sphere, "sphere"}, Case{ParticleShape::Cone, "cone"},
                         Case{ParticleShape::Point, "point"}}) {
        SCOPED_TRACE(c.name);
        ParticleEffect& effect = MakeEffect(c.name, [&c](ParticleEffectSettings& s) {
            s.shape = c.shape;
            s.shapeRadius = 2.0f;
            s.coneAngle = 30.0f;
            s.bursts = {{0.0f, 200}};
            s.startSpeedMin = 1.0f;
            s.startSpeedMax = 3.0f;
            s.startLifetimeMin = 1.0f;
            s.startLifetimeMax = 2.0f;
            s.startSizeMin = 0.5f;
            s.startSizeMax = 0.75f;
        });
        effect.Play();
        Step(1e-4f);  // barely moved: positions are where they were born
        const auto& p = effect.Particles();
        ASSERT_EQ(p.Count(), 200u);
        for (size_t i = 0; i < p.Count(); ++i) {
            const float speed = glm::length(p.Velocities()[i]);
            // A failed ASSERT leaves the test, so past this line the speed is close to 1 or more
            // and the division by it below is well defined.
            ASSERT_GE(speed, 1.0f - 1e-4f);
            ASSERT_LE(speed, 3.0f + 1e-4f);
            ASSERT_GE(p.Lifetimes()[i], 1.0f);
            ASSERT_LE(p.Lifetimes()[i], 2.0f);
            ASSERT_GE(p.Sizes()[i], 0.5f);
            ASSERT_LE(p.Sizes()[i], 0.75f);
            // Undoes the one frame of motion to recover the birth position; at speed 3 that is a
            // shift of 0.0003.
            const Vec3 born = p.Positions()[i] - p.Velocities()[i] * 1e-4f;
            const Vec3 direction = p.Velocities()[i] / speed;
            switch (c.shape) {
                case ParticleShape::Sphere:
                    ASSERT_LE(glm::length(born), 2.0f + 1e-3f);
                    // Close to the centre the position is too short to give a reliable direction,
                    // and at the centre itself normalising would divide by zero, so only the
                    // points further out are checked.
                    if (glm::length(born) > 0.1f) {
                        ASSERT_GT(glm::dot(direction, glm::normalize(born)), 0.999f)
                            << "flies away from the centre";
                    }
                    break;
                case ParticleShape::Cone:
                    // A cone emits from a flat disc in the node's xy plane, so births have no
                    // depth and the radius is measured in x and y alone.
                    ASSERT_NEAR(born.z, 0.0f, 1e-3f);
                    ASSERT_LE(glm::length(Vec3(born.x, born.y, 0.0f)), 2.0f + 1e-3f);
                    // The angle is measured from the +z axis to the cone's side, not across the
                    // whole opening: 30 degrees requires a z component of at least about 0.866.
                    ASSERT_GE(direction.z, std::cos(glm::radians(30.0f)) - 1e-4f)
                        << "within the cone angle";
                    break;
                case ParticleShape::Point:
                    ASSERT_LT(glm::length(born), 1e-3f);
                    ASSERT_GT(direction.z, 0.9999f);
                    break;
            }
        }
        scene.DestroyImmediate(effect.Node());
    }
}

// Two effects with equal settings run side by side and must match bit for bit. This holds only if
// each effect draws from its own random sequence; with a shared one, the draws of a would shift
// those of b.
TEST_F(ParticleEmissionTest, TheSameSeedReplaysTheSameParticles) {
    const auto configure = [](ParticleEffectSettings& s) {
        s.shape = ParticleShape::Sphere;
        s.bursts = {{0.0f, 20}};
        s.startSpeedMin = 1.0f;
        s.startSpeedMax = 4.0f;
        s.seed = 1234;
    };
    ParticleEffect& a = MakeEffect("a", configure);
    ParticleEffect& b = MakeEffect("b", configure);
    a.Play();
    b.Play();
    Steps(3);
    // A copy is needed because clearing and replaying the effect overwrites the arrays that
    // Positions refers to.
    const std::vector<Vec3> first(a.Particles().Positions().begin(),
                                  a.Particles().Positions().end());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], b.Particles().Positions()[i]) << i;
    }
    // A replay of the same effect draws the same sequence again.
    a.Stop(true, engine::StopBehavior::StopEmittingAndClear);
    // Play has to start the sequence again from the seed; continuing it from where the first play
    // ended would give other positions.
    a.Play();
    Steps(3);
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], a.Particles().Positions()[i]) << i;
    }
}

TEST_F(ParticleEmissionTest, ColourAndSizeFollowTheirLifetimeCurves) {
    ParticleEffect& effect = MakeEffect("fade", [](ParticleEffectSettings& s) {
        s.bursts = {{0.0f, 1}};
        s.startLifetimeMin = s.startLifetimeMax = 1.0f;
        s.startColor = {1.0f, 1.0f, 1.0f, 0.5f};
        s.colorOverLifetimeStart = {1.0f, 0.0f, 0.0f, 1.0f};
        s.colorOverLifetimeEnd = {0.0f, 0.0f, 1.0f, 0.0f};
        s.startSizeMin = s.startSizeMax = 3.0f;
        s.sizeOverLifetimeStart = 2.0f;
        s.sizeOverLifetimeEnd = 0.0f;
    });
    effect.Play();
    struct Sample {
        int frames;  // since the last sample
        float lived;
    };
    // The frame counts add up to 15, 30 and 57, giving ages of 0.25, 0.5 and 0.95 s of a one
    // second life. The last sample stays short of 1.0 because the particle is removed then and
    // index 0 would no longer exist.
    for (const Sample sample : {Sample{15, 0.25f}, Sample{15, 0.5f}, Sample{27, 0.95f}}) {
        SCOPED_TRACE(sample.lived);
        Steps(sample.frames);
        const float t = sample.lived;
        const Vec4 color = effect.Particles().Colors()[0];
        // The start colour multiplied by the blend of the two lifetime colours. At t = 0.25 that
        // is red 0.75, blue 0.25 and alpha 0.5 * 0.75 = 0.375.
        const Vec4 expected(1.0f - t, 0.0f, t, 0.5f * (1.0f - t));
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(color[i], expected[i], 1e-4f) << "channel " << i;
        }
        // The start size is scaled by the curve from 2 down to 0, so at t = 0.25 it is 3 * 2 *
        // 0.75 = 4.5.
        EXPECT_NEAR(effect.Particles().Sizes()[0], 3.0f * 2.0f * (1.0f - t), 1e-3f);
    }
}

// Short lives, a high rate and repeated bursts keep particles being born and removed in every
// effect, so the measured frames cover emission, removal and looping rather than an idle state.
TEST_F(ParticleEmissionTest, FramesReuseTheParticleArraysAndAllocateNothing) {
    std::vector<ParticleEffect*> running;
    for (int i = 0; i < 4; ++i) {
        running.push_back(&MakeEffect("steady " + std::to_string(i), [](ParticleEffectSettings& s) {
            s.looping = true;
            s.emissionRate = 200.0f;
            s.bursts = {{0.0f, 10}};
            s.duration = 0.25f;
            s.maxParticles = 64;
            s.startLifetimeMin = 0.1f;
            s.startLifetimeMax = 0.4f;
            s.gravityModifier = 1.0f;
            s.startSpeedMin = s.startSpeedMax = 1.0f;
            s.simulationSpace = ParticleSpace::World;
        }));
        running.back()->Play();
    }
    // Lets the effects go through their first frames before measuring, so that one-time setup work
    // is not counted.
    Steps(5);
    const ParticleEffect& watched = *running.front();
    // An unchanged address after the run shows that the array was not moved, which an unchanged
    // capacity alone would not prove.
    const Vec3* positions = watched.Particles().Positions().data();
    const size_t capacity = watched.Particles().Capacity();
    const long before = static_cast<long>(fixtures::AllocationCount());
    for (int i = 0; i < 120; ++i) {
        effects.Update(FRAME);  // the effects alone: the scene's own frame work is not theirs
    }
    // The difference is taken before the expectations, so nothing they allocate themselves can
    // enter the count.
    const long made = static_cast<long>(fixtures::AllocationCount()) - before;
    EXPECT_EQ(made, 0);
    EXPECT_EQ(watched.Particles().Positions().data(), positions);
    EXPECT_EQ(watched.Particles().Capacity(), capacity);
    EXPECT_GT(watched.ParticleCount(), 0u);
}

TEST_F(ParticleEmissionTest, BadSettingsAreNamedAndBroughtIntoRange) {
    std::vector<std::string> lines;
    // The sink is replaced before the effect is made, so warnings are caught whether they come on
    // waking or on Play. It refers to the local lines, so the previous sink must return before
    // this function ends.
    const auto previous = engine::Log::SetSink(
        [&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    ParticleEffect& effect = MakeEffect("Sparks", [](ParticleEffectSettings& s) {
        s.maxParticles = -5;
        s.startLifetimeMin = 3.0f;
        s.startLifetimeMax = 1.0f;
        s.emissionRate = -2.0f;
        s.bursts = {{0.0f, 4}};
    });
    effect.Play();
    Step();
    engine::Log::SetSink(previous);
    // Both the effect's name and the text must occur in the same line, since a warning is of use
    // only if it tells which effect it is about.
    const auto mentions = [&lines](std::string_view text) {
        for (const std::string& line : lines) {
            if (line.find("'Sparks'") != std::string::npos &&
                line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(mentions("maxParticles -5"));
    EXPECT_TRUE(mentions("startLifetimeMin 3"));
    EXPECT_TRUE(mentions("emissionRate"));
    EXPECT_EQ(effect.ParticleCount(), 0u) << "no room: nothing emitted, nothing broken";
    // The arrays were sized for the play that is running, so the effect is stopped and played
    // again to take the new limit; the burst of 4 then fills it exactly.
    effect.Settings().maxParticles = 4;
    effect.Stop();
    effect.Play();
    Step();
    EXPECT_EQ(effect.ParticleCount(), 4u) << "the new capacity is taken on Play";
    // The limits were given the wrong way round, 3 and 1, and the drawn lifetime still has to fall
    // between them.
    EXPECT_GE(effect.Particles().Lifetimes()[0], 1.0f);
    EXPECT_LE(effect.Particles().Lifetimes()[0], 3.0f);
}

TEST_F(ParticleEmissionTest, HugeRatesBurstsAndCountsAreBroughtToTheirMaxima) {
    std::vector<std::string> lines;
    const auto previous = engine::Log::SetSink(
        [&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    ParticleEffect& effect = MakeEffect("Flood", [](ParticleEffectSettings& s) {
        s.maxParticles = INT32_MAX;
        s.emissionRate = std::numeric_limits<float>::max();
        s.bursts = {{0.0f, INT32_MAX}};
    });
    effect.Play();
    Step();
    const ParticleEffectSettings& s = effect.Settings();
    EXPECT_EQ(s.maxParticles, ParticleEffectSettings::MAX_PARTICLES);
    EXPECT_EQ(s.emissionRate, ParticleEffectSettings::MAX_EMISSION_RATE);
    EXPECT_EQ(s.bursts[0].count, ParticleEffectSettings::MAX_BURST_COUNT);
    // Exactly three also means that values already brought into range are not reported a second
    // time.
    EXPECT_EQ(lines.size(), 3u) << "one warning for each";
    EXPECT_EQ(effect.ParticleCount(), static_cast<size_t>(ParticleEffectSettings::MAX_PARTICLES));

    // Settings changed while the effect plays are not checked again: such a rate emits at the
    // largest one.
    for (const float rate :
         {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(), 1e30f}) {
        // Clearing leaves only the next frame's births to count. The burst at 0 has already fired
        // in this play, so they come from the rate alone.
        effect.Clear();
        effect.Settings().emissionRate = rate;
        Step();
        EXPECT_NEAR(static_cast<float>(effect.ParticleCount()),
                    ParticleEffectSettings::MAX_EMISSION_RATE * FRAME, 1.0f)
            << "rate " << rate;
    }
    // Restored only here, because the frames in the loop above may still log into lines.
    engine::Log::SetSink(previous);
}

}  // namespace

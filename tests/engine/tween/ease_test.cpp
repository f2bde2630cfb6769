/*
 * Checks the easing curves at their ends, between them and beyond their range, and the lookup
 * between curves and their names. Loops that run to EASE_COUNT take in a newly added curve by
 * themselves, while the table of known values pins individual formulas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/ease.h"

namespace {

using engine::Ease;
using engine::Evaluate;

Ease At(size_t index) {
    // The index is not checked, so callers keep it below EASE_COUNT.
    return static_cast<Ease>(index);
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (size_t i = 0; i < engine::EASE_COUNT; ++i) {
        const Ease ease = At(i);
        // The ends are compared exactly, without a tolerance, so a finished curve leaves no
        // rounding error in the value it drives.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << engine::EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << engine::EaseName(ease);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << engine::EaseName(ease) << " clamps below";
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << engine::EaseName(ease) << " clamps above";
    }
}

// The enum lists each family as In, Out, InOut from InSine on: Out mirrors In, and InOut is
// point-symmetric about (0.5, 0.5).
TEST(EaseTest, OutMirrorsInAndInOutIsSymmetric) {
    // Stepping by three relies on complete families: a curve added outside a group of three would
    // shift each later pairing or read past the last one.
    for (size_t family = static_cast<size_t>(Ease::InSine); family < engine::EASE_COUNT;
         family += 3) {
        const Ease in = At(family);
        const Ease out = At(family + 1);
        const Ease inOut = At(family + 2);
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 1e-5f)
                << engine::EaseName(out) << " at " << t;
            EXPECT_NEAR(Evaluate(inOut, t) + Evaluate(inOut, 1.0f - t), 1.0f, 1e-5f)
                << engine::EaseName(inOut) << " at " << t;
        }
        // The samples above run 0.05, 0.15 and so on, missing the midpoint, so it is checked
        // separately.
        EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f) << engine::EaseName(inOut);
    }
}

TEST(EaseTest, KnownValuesOfTheStandardCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The expected values follow from the formulas: InOutQuad at 0.25 is 2 * 0.0625 = 0.125,
    // InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and OutBounce touches 1 between its bounces.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 2.0f / 2.75f, 1.0f},
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << engine::EaseName(c.ease) << " at " << c.t;
    }
}

TEST(EaseTest, BackAndElasticOvershootTheEnd) {
    float backPeak = 0.0f;
    float elasticPeak = 0.0f;
    float inBackLow = 0.0f;
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
        backPeak = std::max(backPeak, Evaluate(Ease::OutBack, t));
        elasticPeak = std::max(elasticPeak, Evaluate(Ease::OutElastic, t));
        inBackLow = std::min(inBackLow, Evaluate(Ease::InBack, t));
    }
    // The tolerance allows for sampling in steps of 0.01, which can pass slightly beside the true
    // peak.
    EXPECT_NEAR(backPeak, 1.1f, 0.01f);
    EXPECT_GT(elasticPeak, 1.3f);
    EXPECT_NEAR(inBackLow, -0.1f, 0.01f);
}

TEST(EaseTest, NamesFromAuthoredData) {
    for (size_t i = 0; i < engine::EASE_COUNT; ++i) {
        EXPECT_EQ(engine::EaseFromName(engine::EaseName(At(i))), At(i)) << i;
    }
    EXPECT_EQ(engine::EaseFromName("outquad"), Ease::OutQuad) << "letter case does not matter";
    EXPECT_EQ(engine::EaseFromName("INOUTBOUNCE"), Ease::InOutBounce);
    EXPECT_FALSE(engine::EaseFromName("Wobble").has_value());
    EXPECT_FALSE(engine::EaseFromName("").has_value());
    // The whole name has to match; a known name with a letter added is refused.
    EXPECT_FALSE(engine::EaseFromName("OutQuadX").has_value());
}

}  // namespace

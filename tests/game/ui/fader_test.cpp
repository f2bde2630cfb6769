/*
 * Drives one fader through scene time and reads back its alpha, its colour and whether its node is
 * active. The fixture wakes a white image with a fader under the canvas. Each test then asks for
 * fades, advances the clock and samples what is on screen.
 */
#include "game/ui/fader.h"

#include <gtest/gtest.h>

#include "tests/game/ui/ui_flow_scene.h"

namespace {

class FaderTest : public ::testing::Test, public fixtures::UiFlowScene {
protected:
    FaderTest() {
        engine::SceneNode& node = Dormant("Fader", &Canvas());
        node.AddComponent<engine::RectTransform>();
        // Opaque white on purpose: the later checks for zero alpha and a black colour pass only if
        // the fader sets both itself.
        node.AddComponent<engine::Image>().SetColor(engine::Vec4(1.0f));
        fader = &node.AddComponent<game::Fader>();
        node.SetActive(true);
    }
    game::Fader* fader = nullptr;
};

TEST_F(FaderTest, ContinueTurnsBlackHoldsAndClearsAfterTwoSeconds) {
    EXPECT_FALSE(fader->Node().ActiveSelf()) << "hidden and clear after wake";
    EXPECT_EQ(fader->Alpha(), 0.0f);
    fader->FadeIn();
    fader->FadeOut(2.0f);
    EXPECT_TRUE(fader->Node().ActiveSelf());

    struct Sample {
        float at;
        float low;
        float high;
    };
    // The second fade waits 2 s, so black must hold from 0.55 s to 1.9 s, and 2.25 s catches it
    // half clear.
    const Sample samples[] = {
        {0.25f, 0.05f, 0.95f}, {0.55f, 1.0f, 1.0f}, {1.9f, 1.0f, 1.0f},
        {2.25f, 0.05f, 0.95f}, {2.55f, 0.0f, 0.0f},
    };
    float now = 0.0f;
    for (const Sample& sample : samples) {
        // Sample times are absolute while Advance takes a step: going from 0.25 to 0.55 advances
        // 0.3 s.
        Advance(sample.at - now);
        now = sample.at;
        EXPECT_GE(fader->Alpha(), sample.low) << "at " << sample.at;
        EXPECT_LE(fader->Alpha(), sample.high) << "at " << sample.at;
    }
    EXPECT_FALSE(fader->Node().ActiveSelf());
    const engine::Vec4 colour = fader->Node().GetComponent<engine::Image>()->Color();
    EXPECT_EQ(engine::Vec3(colour), engine::Vec3(0.0f)) << "black all along";
}

TEST_F(FaderTest, FadingOutAnInactiveFaderStillEndsHidden) {
    fader->FadeOut(0.0f);
    Advance(0.6f);
    EXPECT_FALSE(fader->Node().ActiveSelf());
    EXPECT_EQ(fader->Alpha(), 0.0f);
}

}  // namespace

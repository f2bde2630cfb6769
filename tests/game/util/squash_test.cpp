/*
 * Runs a squash on a node in a bare engine, frame by frame, and checks that the node's scale dips
 * and returns exactly to where it began.
 */
#include "game/util/squash.h"

#include <gtest/gtest.h>

#include "engine/runtime/engine.h"
#include "engine/scene/scene_node.h"
#include "tests/fixtures/expect_vec.h"

namespace {

using engine::Vec3;

class SquashTest : public ::testing::Test {
protected:
    SquashTest() : node(engine.GetScene().CreateNode("Car")) {
        // A rest scale other than 1 exposes a squash that ignores the node's own scale.
        node.SetLocalScale({2.0f, 2.0f, 2.0f});
        squash = &node.AddComponent<game::Squash>();
    }
    void Seconds(float seconds) {
        // Adding 0.5 rounds to whole frames: 0.08 s gives 4.8 + 0.5, cut to 5 frames.
        engine.Loop().RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), 1.0f / 60.0f);
    }

    // Must stay declared before node, whose initialiser already calls engine.GetScene().
    engine::Engine engine;
    engine::SceneNode& node;
    game::Squash* squash = nullptr;
};

TEST_F(SquashTest, SquashesFromTheRestScaleAndSpringsBackToIt) {
    squash->Play();
    Seconds(0.08f);
    // Rest scale 2 times 1.08 sideways and 0.86 in height.
    fixtures::ExpectNear(node.LocalScale(), Vec3(2.16f, 1.72f, 2.16f), 0.01f, "deepest");
    Seconds(0.1f);
    EXPECT_FALSE(squash->IsPlaying());
    fixtures::ExpectNear(node.LocalScale(), Vec3(2.0f), 1e-5f, "back at rest");
}

TEST_F(SquashTest, APlayDuringAnotherOrAHiddenNodeNeverLeavesItSquashed) {
    squash->Play();
    Seconds(0.05f);
    squash->Play();  // a second part lands while the first squash runs
    Seconds(0.3f);
    fixtures::ExpectNear(node.LocalScale(), Vec3(2.0f), 1e-5f, "after overlapping squashes");
    squash->Play();
    Seconds(0.05f);
    node.SetActive(false);
    // No frame runs after SetActive, so hiding itself must restore the scale.
    fixtures::ExpectNear(node.LocalScale(), Vec3(2.0f), 1e-5f, "hidden mid-squash");
}

}  // namespace

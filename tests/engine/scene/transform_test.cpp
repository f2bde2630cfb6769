/*
 * Checks how a node's local placement combines with its parent's into world values, and how world
 * values are converted back when they are set or the node changes parent. Most tests use the
 * moved, turned and doubled parent from SetUp, whose effect can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "tests/fixtures/expect_vec.h"

#include "engine/math/rotation.h"
#include "tests/fixtures/scene_fixture.h"

namespace {

using engine::Vec3;

using fixtures::ExpectNear;

class TransformTest : public ::testing::Test, public fixtures::SceneFixture {
protected:
    // parent at (10,0,0), turned 90 degrees right, scaled by 2; child one unit ahead of it.
    engine::SceneNode& parent = scene.CreateNode("parent");
    engine::SceneNode& child = scene.CreateNode("child", &parent);

    void SetUp() override {
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalEulerAngles({0, 90, 0});
        parent.SetLocalScale({2, 2, 2});
        child.SetLocalPosition({0, 0, 1});
    }
};

TEST_F(TransformTest, WorldValuesFollowTheParentAndUpdateAfterChanges) {
    // Scale, turn, then move: (0,0,1) doubles to (0,0,2), turns right to (2,0,0), and lands at
    // (12,0,0).
    ExpectNear(child.Position(), {12, 0, 0});
    parent.SetPosition({0, 5, 0});
    // A cached world position must notice the change.
    ExpectNear(child.Position(), {2, 5, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
}

TEST_F(TransformTest, SettingWorldValuesConvertsIntoParentSpace) {
    child.SetPositionAndRotation({10, 0, 4}, engine::QUAT_IDENTITY);
    // The reverse path: the offset from the parent is (0,0,4), undoing the turn gives (-4,0,0),
    // and halving gives (-2,0,0).
    ExpectNear(child.LocalPosition(), {-2, 0, 0});
    ExpectNear(child.Position(), {10, 0, 4});
    ExpectNear(child.Forward(), {0, 0, 1});
    ExpectNear(parent.InverseTransformPoint({10, 0, 4}), {-2, 0, 0});
    ExpectNear(parent.TransformPoint({-2, 0, 0}), {10, 0, 4});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    engine::SceneNode& other = scene.CreateNode("other");
    other.SetLocalPosition({0, 0, 100});
    child.SetParent(&other, true);
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    child.SetParent(&parent, false);
    // Passing false keeps the local values held under the other node, 12 and 0 - 100, and lets the
    // world position change instead.
    ExpectNear(child.LocalPosition(), {12, 0, -100});
    EXPECT_EQ(parent.ChildCount(), 1u);
    EXPECT_EQ(other.ChildCount(), 0u);
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget) {
    engine::SceneNode& eye = scene.CreateNode("eye");
    eye.SetPosition({1, 1, 1});
    eye.LookAt({1, 1, -9});
    ExpectNear(eye.Forward(), {0, 0, -1});
    ExpectNear(eye.Up(), {0, 1, 0});
}

}  // namespace

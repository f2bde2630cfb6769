/*
 * Counts app activations through the engine's local social SDK while pause and resume notices are
 * sent by hand. Adding the component in the fixture gives the first activation, and each test
 * works from that count of one.
 */
#include "game/core/facebook_manager.h"

#include <gtest/gtest.h>

#include "engine/input/screen.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"

namespace {

class FacebookManagerTest : public ::testing::Test {
protected:
    FacebookManagerTest() {
        // The pause state is static and outlives a test, so it is reset before the component is
        // added.
        engine::Screen::Reset();
        node = &engine.GetScene().CreateNode("Facebook");
        node->AddComponent<game::FacebookManager>();
    }
    ~FacebookManagerTest() override { engine::Screen::Reset(); }

    int Activations() {
        // The cast is unchecked, so it relies on the engine's default SDK being the local one.
        return static_cast<engine::LocalSocialSdk&>(engine.Social()).ActivationCount();
    }

    engine::Engine engine;
    engine::SceneNode* node = nullptr;
};

TEST_F(FacebookManagerTest, ActivatesOnceReadyAndOnEachResumeOnly) {
    EXPECT_TRUE(engine.Social().IsInitialized());
    EXPECT_TRUE(engine.GetScene().SurvivesSceneLoads(*node));
    EXPECT_EQ(Activations(), 1) << "the launch";
    engine::Screen::NotifyPause(true);
    EXPECT_EQ(Activations(), 1) << "going to the background is no activation";
    engine::Screen::NotifyPause(false);
    EXPECT_EQ(Activations(), 2);
}

TEST_F(FacebookManagerTest, ADestroyedHookNoLongerListensForResumes) {
    engine.GetScene().DestroyImmediate(*node);
    engine::Screen::NotifyPause(true);
    engine::Screen::NotifyPause(false);
    // Only the activation from the launch remains.
    EXPECT_EQ(Activations(), 1);
}

}  // namespace

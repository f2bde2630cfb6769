// The citizens' authored clips, played on the game's own citizen templates: every animator
// trigger the game pulls reaches a state of its own whose clip puts the body in a pose of its own,
// the walk swings the legs, and each reaction ends back in the idle loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "app/asset_name_checks.h"
#include "engine/animation/animator.h"
#include "engine/data/template_library.h"
#include "engine/render/material_library.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_components.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_node.h"
#include "game/core/game_components.h"
#include "game/delivery/citizen.h"

namespace {

using engine::SceneNode;

// Each test builds a whole engine on the assets folder, puts one citizen template into its scene
// and steps the loop by this fixed frame, so that clips advance by known amounts. Poses are read
// as the joints' local rotations and compared as summed angles, which leaves the citizen's place
// and facing out of it. The fixture's constructor can fail to load the template and leaves its
// pointers null then, so every test asserts the animator before anything else.
constexpr float FRAME = 1.0f / 60.0f;
// The joints a pose is read from.
constexpr std::array<std::string_view, 10> JOINTS{
    "Body",          "Body/Head",       "Body/ArmL",
    "Body/ArmR",     "Body/ArmL/Elbow", "Body/ArmR/Elbow",
    "Body/LegL",     "Body/LegL/Knee",  "Body/LegR",
    "Body/LegR/Knee"};

using Pose = std::vector<glm::quat>;

// Degrees between two poses, summed over the joints.
float Difference(const Pose& a, const Pose& b) {
    // The inverse of one rotation times the other is the turn between them. Both poses must list
    // the same joints in the same order; ReadPose sees to that.
    float degrees = 0.0f;
    for (size_t i = 0; i < a.size(); ++i) {
        degrees += glm::degrees(glm::angle(glm::normalize(glm::inverse(a[i]) * b[i])));
    }
    return degrees;
}

std::vector<std::string_view> GameTriggers() {
    std::vector<std::string_view> triggers(game::Citizen::SUCCESS_ANIMATIONS_TRIGGERS.begin(),
                                           game::Citizen::SUCCESS_ANIMATIONS_TRIGGERS.end());
    triggers.insert(triggers.end(), game::Citizen::FAIL_ANIMATIONS_TRIGGERS.begin(),
                    game::Citizen::FAIL_ANIMATIONS_TRIGGERS.end());
    return triggers;
}

// The parameter is the path of a citizen template, so each test runs once per citizen, each time
// with a new engine and scene.
class CitizenClipsTest : public ::testing::TestWithParam<const char*> {
protected:
    // Component types are registered before the template that names them is loaded.
    CitizenClipsTest() {
        engine::RegisterEngineComponents(engine.Registry());
        game::RegisterGameComponents(engine.Registry());
        app::AssetNameChecks::Install(engine, CARFACTORY_ASSETS_DIR);
        engine.Materials().LoadFolder();
        std::string error;
        const SceneNode* prototype = engine.Templates().Get(GetParam(), error);
        // ASSERT macros cannot be used in a constructor, so the failure is recorded by hand and
        // both pointers stay null.
        if (prototype == nullptr) {
            ADD_FAILURE() << error;
            return;
        }
        citizen = &engine.GetScene().Instantiate(*prototype);
        animator = citizen->GetComponent<engine::Animator>();
        Seconds(0.1f);
    }

    // Rounding matters because the division may land just under a whole number: 0.4 seconds must
    // give 24 frames, not 23.
    void Seconds(float seconds) {
        engine.Loop().RunFrames(static_cast<int>(std::lround(seconds / FRAME)), FRAME);
    }
    Pose ReadPose() const {
        Pose pose;
        for (std::string_view joint : JOINTS) {
            const SceneNode* node = citizen->Find(joint);
            EXPECT_NE(node, nullptr) << joint;
            // A missing joint still adds an entry, the identity rotation, so that later joints
            // keep their index in Difference.
            pose.push_back(node != nullptr ? node->LocalRotation() : glm::quat(1, 0, 0, 0));
        }
        return pose;
    }
    // A blend towards the state counts as well, so a reaction that is just fading into idle
    // passes.
    bool InState(std::string_view name) const {
        return animator->CurrentStateInfo().IsName(name) ||
               (animator->IsInTransition() && animator->NextStateInfo().IsName(name));
    }

    engine::Engine engine{CARFACTORY_ASSETS_DIR};
    SceneNode* citizen = nullptr;
    engine::Animator* animator = nullptr;
};

// Each trigger's pose is sampled 0.4 seconds in and compared with idle and all the earlier ones,
// so every pair is compared once. The remaining 2.4 seconds let the reaction run out before the
// next trigger is pulled.
TEST_P(CitizenClipsTest, EveryTriggerPlaysAStateOfItsOwnInAPoseOfItsOwnAndEndsIdle) {
    ASSERT_NE(animator, nullptr);
    animator->SetTrigger(game::Citizen::IDLE_TRIGGER);
    Seconds(0.5f);
    std::vector<std::pair<std::string_view, Pose>> poses{{"Idle", ReadPose()}};
    for (std::string_view trigger : GameTriggers()) {
        animator->SetTrigger(trigger);
        Seconds(0.4f);
        // Only the current state is accepted here, so the blend into the reaction must be over
        // within 0.4 seconds.
        EXPECT_TRUE(animator->CurrentStateInfo().IsName(trigger)) << trigger;
        const Pose pose = ReadPose();
        for (const auto& [other, seen] : poses) {
            EXPECT_GT(Difference(pose, seen), 40.0f) << trigger << " looks like " << other;
        }
        poses.emplace_back(trigger, pose);
        Seconds(2.4f);
        EXPECT_TRUE(InState("Idle")) << trigger << " ends in the idle loop";
    }
}

TEST_P(CitizenClipsTest, WalkingSwingsTheLegsBothWaysAndStoppingStandsIdle) {
    ASSERT_NE(animator, nullptr);
    animator->SetBool(game::Citizen::IS_WALKING_PARAM, true);
    Seconds(0.3f);
    EXPECT_TRUE(animator->CurrentStateInfo().IsName("Walk"));
    const SceneNode& leftLeg = *citizen->Find("Body/LegL");
    float forward = 0.0f;
    float back = 0.0f;
    // The 36 single frames cover 0.6 seconds of walking, and the extremes are kept in both
    // directions. Forward is negative pitch, hence the minimum.
    for (int frame = 0; frame < 36; ++frame) {
        Seconds(FRAME);
        const float swing = glm::pitch(leftLeg.LocalRotation());
        forward = std::min(forward, swing);
        back = std::max(back, swing);
    }
    EXPECT_LT(glm::degrees(forward), -15.0f) << "the leg swings forward";
    EXPECT_GT(glm::degrees(back), 15.0f) << "and back";
    animator->SetBool(game::Citizen::IS_WALKING_PARAM, false);
    Seconds(0.5f);
    EXPECT_TRUE(animator->CurrentStateInfo().IsName("Idle"));
}

TEST_P(CitizenClipsTest, NeighboursInACrowdBreatheOutOfStep) {
    ASSERT_NE(animator, nullptr);
    SceneNode& neighbour = engine.GetScene().Instantiate(*citizen);
    citizen->GetComponent<game::Citizen>()->Init({600.0f, 0.0f, 10.0f}, glm::quat(1, 0, 0, 0));
    neighbour.GetComponent<game::Citizen>()->Init({601.0f, 0.0f, 10.5f}, glm::quat(1, 0, 0, 0));
    Seconds(0.2f);
    const engine::AnimatorStateInfo mine = animator->CurrentStateInfo();
    const engine::AnimatorStateInfo theirs =
        neighbour.GetComponent<engine::Animator>()->CurrentStateInfo();
    ASSERT_TRUE(mine.IsName("Idle") && theirs.IsName("Idle"));
    // Adding 2 keeps the difference positive before the whole loops are dropped: phases 0.1 and
    // 0.9 give 1.2, then 0.2. The smaller of that and its complement is the distance around the
    // loop, whichever citizen leads.
    const float ahead = std::fmod(mine.normalizedTime - theirs.normalizedTime + 2.0f, 1.0f);
    EXPECT_GT(std::min(ahead, 1.0f - ahead), 0.2f) << "a fifth of the loop or more between them";
}

INSTANTIATE_TEST_SUITE_P(Citizens, CitizenClipsTest,
                         ::testing::Values("templates/citizens/citizen_1.json",
                                           "templates/citizens/citizen_2.json",
                                           "templates/citizens/citizen_3.json"));

}  // namespace

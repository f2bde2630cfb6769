/*
 * Takes the three pooled bursts through their whole cycle: an instance comes from its template, is
 * shown at a point or for a citizen, and goes back to its pool. The fixture gives each template a
 * particle effect that does not loop, so running enough frames makes a burst end by itself. Two
 * emoji tests also watch the citizen, whose showing state and routine must end with the emoji,
 * whether it runs out or a level event returns it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/effects/particle_effect.h"
#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"
#include "game/delivery/citizen.h"
#include "game/util/dollarbills_effect.h"
#include "game/util/emoji_effect.h"
#include "game/util/object_pool.h"
#include "game/util/smoke_explosion.h"
#include "tests/fixtures/expect_vec.h"

namespace {

using engine::Vec3;
using fixtures::ExpectNear;

// Templates of the three bursts, each with a short particle effect that stops by itself.
class PooledEffectsTest : public ::testing::Test {
protected:
    ~PooledEffectsTest() override { engine.GetScene().DestroyAll(); }

    // The node is held by pointer in templates, so growing the vector for a second template leaves
    // references to the first one valid.
    template <class T>
    T& Template(const char* name) {
        templates.push_back(std::make_unique<engine::SceneNode>(name));
        engine::SceneNode& node = *templates.back();
        engine::ParticleEffectSettings& settings =
            node.AddComponent<engine::ParticleEffect>().Settings();
        // The last particle is gone after at most 0.2 + 0.1 = 0.3 seconds, within the half second
        // the tests run. With playOnAwake off, an effect seen playing was started by Show.
        settings.duration = 0.2f;
        settings.looping = false;
        settings.playOnAwake = false;
        settings.startLifetimeMin = settings.startLifetimeMax = 0.1f;
        return node.AddComponent<T>();
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 0.1 seconds is 6.5 cut to 6 frames,
    // and a product just under a whole number loses none.
    void RunFor(float seconds) {
        engine.Loop().RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), 1.0f / 60.0f);
    }
    game::Citizen& MakeCitizen(Vec3 at) {
        engine::SceneNode& node = engine.GetScene().CreateNode("Citizen");
        node.SetPosition(at);
        return node.AddComponent<game::Citizen>();
    }

    engine::Engine engine;
    std::vector<std::unique_ptr<engine::SceneNode>> templates;
};

TEST_F(PooledEffectsTest, BurstsStandWhereTheyAreShownAndGoBackWhenTheyStop) {
    auto& bills =
        Template<game::DollarbillsEffect>("Bills").GetPooledInstance<game::DollarbillsEffect>();
    auto& smoke = Template<game::SmokeExplosion>("Smoke").GetPooledInstance<game::SmokeExplosion>();
    bills.Show({2, 0, 5});
    smoke.Show({2, 0, 5});
    ExpectNear(bills.Node().Position(), {2, 1.25f, 5});
    ExpectNear(smoke.Node().Position(), {2, 0, 5});
    EXPECT_TRUE(bills.Effect()->IsPlaying());
    EXPECT_TRUE(smoke.Effect()->IsPlaying());
    RunFor(0.5f);
    EXPECT_FALSE(bills.Node().ActiveSelf());
    EXPECT_FALSE(smoke.Node().ActiveSelf());
    EXPECT_EQ(bills.Pool()->AvailableCount(), 1u);
    EXPECT_EQ(smoke.Pool()->AvailableCount(), 1u);
}

TEST_F(PooledEffectsTest, AnEmojiStaysAboveWhereItsCitizenStoodWhileTheCitizenShowsIt) {
    game::Citizen& citizen = MakeCitizen({2, 0, 5});
    auto& emoji = Template<game::EmojiEffect>("Emoji").GetPooledInstance<game::EmojiEffect>();
    citizen.ShowEmoji(true);  // the citizen's emoji routine runs until its emoji has gone
    emoji.Show(citizen);
    EXPECT_TRUE(citizen.IsShowingEmoji());
    ExpectNear(emoji.Node().Position(), {2, 2.5f, 5});
    // The citizen moves while the emoji is still up, which shows that the position is taken once,
    // in Show, and not followed.
    citizen.Node().SetPosition({8, 0, 8});
    RunFor(0.1f);
    ExpectNear(emoji.Node().Position(), {2, 2.5f, 5});
    RunFor(0.4f);
    EXPECT_FALSE(emoji.Node().ActiveSelf());
    EXPECT_FALSE(citizen.IsShowingEmoji());
    EXPECT_EQ(engine.GetScene().Routines().RunningCount(), 0u) << "its emoji routine ended too";
}

TEST_F(PooledEffectsTest, AnEmojiReturnedByTheLevelsEndReleasesItsCitizen) {
    game::Citizen& citizen = MakeCitizen({0, 0, 0});
    auto& emoji = Template<game::EmojiEffect>("Emoji").GetPooledInstance<game::EmojiEffect>();
    engine.Loop().RunFrame(1.0f / 60.0f);  // its first frame subscribes it to the level events
    citizen.ShowEmoji(false);
    emoji.Show(citizen);
    // No frame runs after Show, so the emoji cannot have ended by itself; the release must come
    // from the return, and at once.
    game::GameManager::OnLevelCompleted.Raise();
    EXPECT_FALSE(emoji.Node().ActiveSelf());
    EXPECT_FALSE(citizen.IsShowingEmoji());
    EXPECT_EQ(engine.GetScene().Routines().RunningCount(), 0u);
}

TEST_F(PooledEffectsTest, AnEmojiForACitizenThatIsGoneGoesStraightBack) {
    game::Citizen& citizen = MakeCitizen({0, 0, 0});
    const engine::Ref<game::Citizen> gone(citizen);
    // Destroyed immediately, so gone is already empty when Show receives it.
    engine.GetScene().DestroyImmediate(citizen.Node());
    auto& emoji = Template<game::EmojiEffect>("Emoji").GetPooledInstance<game::EmojiEffect>();
    emoji.Show(gone);
    EXPECT_FALSE(emoji.Node().ActiveSelf());
    EXPECT_FALSE(emoji.Effect()->IsPlaying());
    EXPECT_EQ(emoji.Pool()->AvailableCount(), 1u);
}

}  // namespace

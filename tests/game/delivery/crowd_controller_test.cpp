/*
 * Runs a crowd in a live scene and moves the truck into its trigger volume to see how it reacts.
 * The fixture authors the crowd and the game manager's templates, then starts the truck at speed
 * 0, so that its position changes only when a test sets it. Tests that need citizens skip
 * themselves when the game manager hands out no template. The others spawn, drive in, let time run
 * and count citizens, pooled emojis or running routines, with a reset between passages.
 */
#include "game/delivery/crowd_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/effects/particle_effect.h"
#include "game/delivery/citizen.h"
#include "game/util/emoji_effect.h"
#include "game/util/object_pool.h"
#include "tests/game/delivery/delivery_fixture.h"

namespace {

using engine::Vec3;
using fixtures::SetField;
using game::Citizen;
using game::CrowdController;

// A crowd along three line nodes 10 apart on x, facing a point across the road, with the game
// manager's citizen and emoji templates set as the scene would author them.
class CrowdTest : public fixtures::DeliveryFixture {
protected:
    CrowdTest()
        : crowd(Node("Crowd", {0, 0, 30}).AddComponent<CrowdController>()),
          faceTarget(Node("FaceTarget", {10, 0, -50})),
          route(MakeRoute({{0, 0, 0}, {1000, 0, 0}}, 3.0f)),
          truck(MakeTruck()) {
        AddBox(crowd.Node(), {4, 10, 4}, true);
        SetField(crowd, "_citizensLine", Nodes("Line", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));
        SetField(crowd, "_citizenFaceTarget", engine::Ref<engine::SceneNode>(faceTarget));
        SetField(crowd, "_container", engine::Ref<engine::SceneNode>(Node("Container")));
        SetField(*game::GameManager::Instance(), "_citizensTemplates",
                 std::vector<engine::Ref<Citizen>>{Template<Citizen>("Person")});
        SetField(*game::GameManager::Instance(), "_successEmojisTemplates",
                 std::vector<engine::Ref<game::EmojiEffect>>{Emoji("Smile")});
        SetField(*game::GameManager::Instance(), "_failEmojisTemplates",
                 std::vector<engine::Ref<game::EmojiEffect>>{Emoji("Frown")});
        // At speed 0 the truck stays where a test puts it, yet it still has to be driving, because
        // damage counts only during a drive.
        SetField(truck, "_speed", 0.0f);
        truck.Init(route);
        truck.StartDrive();
    }
    // The scene is emptied in the destructor body, while the templates and the base fixture's
    // engine are still alive; both are destroyed after it.
    ~CrowdTest() override { engine.GetScene().DestroyAll(); }

    template <class T>
    T& Template(const char* name) {
        // Template nodes are made directly, not through the scene, and owned by the fixture.
        // Holding them by pointer keeps the returned references valid when the vector grows.
        templates.push_back(std::make_unique<engine::SceneNode>(name));
        return templates.back()->AddComponent<T>();
    }
    game::EmojiEffect& Emoji(const char* name) {
        game::EmojiEffect& emoji = Template<game::EmojiEffect>(name);
        engine::ParticleEffect& effect = emoji.Node().AddComponent<engine::ParticleEffect>();
        effect.Settings().looping = false;
        effect.Settings().duration = 1.0f;
        effect.Settings().playOnAwake = false;
        return emoji;
    }
    bool HasGameTemplates() {
        return static_cast<bool>(game::GameManager::Instance()->GetRandomCitizenTemplate());
    }
    void DriveTruckIntoCrowd() {
        // Setting the position alone reports nothing; the overlap is noticed while frames run.
        truck.Node().SetPosition(crowd.Node().Position());
        Frames(2);
    }
    size_t PoolSize(const char* name) {
        const engine::SceneNode* pool = engine.GetScene().FindNode(name);
        // A pool node that does not exist counts as empty, so a baseline can be taken before the
        // first emoji is shown.
        return pool != nullptr ? pool->ChildCount() : 0;
    }

    CrowdController& crowd;
    engine::SceneNode& faceTarget;
    game::DeliveryRoute& route;
    game::DeliveryTruck& truck;
    std::vector<std::unique_ptr<engine::SceneNode>> templates;
};

TEST_F(CrowdTest, TheTruckReachingTheCrowdFreezesItsDamage) {
    // The stranger has a solid collider inside the volume but is not put on the truck's layer.
    engine::SceneNode& stranger = Node("Stranger", crowd.Node().Position());
    AddBox(stranger, {1, 1, 1}, false);
    Frames(2);
    EXPECT_FALSE(crowd.HasPassedCrowdCheckpoint()) << "only the truck counts";

    truck.DamageTruck(0.25f);
    DriveTruckIntoCrowd();
    EXPECT_TRUE(crowd.HasPassedCrowdCheckpoint());
    EXPECT_TRUE(truck.IsImmuneToDamage());
    truck.DamageTruck(0.25f);
    // The repair is ignored as well as the hit, so the damage stays at the 0.25 taken before the
    // crowd was reached.
    truck.RepairTruck(0.25f);
    EXPECT_FLOAT_EQ(truck.Damage(), 0.25f);

    crowd.ResetCrowd();
    EXPECT_FALSE(crowd.HasPassedCrowdCheckpoint());
}

TEST_F(CrowdTest, TwoLinesOfTenCitizensPerSegmentFaceTheTarget) {
    if (!HasGameTemplates()) {
        GTEST_SKIP() << "the game manager hands out no citizen templates yet";
    }
    crowd.SpawnCrowd();
    const auto& citizens = crowd.Citizens();
    // Three line nodes make two segments: 2 lines x 2 segments x 10 citizens = 40.
    ASSERT_EQ(citizens.size(), 40u);
    for (size_t i = 0; i < citizens.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::SceneNode& node = citizens[i]->Node();
        // Along the segments, the second line 9 further along x, scattered by up to 4.
        const float lineStart = i < 20 ? 0.0f : 9.0f;
        EXPECT_GE(node.Position().x, lineStart - 4.0f);
        EXPECT_LE(node.Position().x, lineStart + 20.0f + 4.0f);
        EXPECT_LE(std::abs(node.Position().z), 4.0f);
        EXPECT_EQ(node.LocalScale(), Vec3(0.6f));
        const Vec3 toTarget = glm::normalize(faceTarget.Position() - node.Position());
        // A dot product above 0.9999 allows an error of about 0.8 degrees.
        EXPECT_GT(glm::dot(node.Forward(), toTarget), 0.9999f);
        EXPECT_EQ(node.Parent(), engine.GetScene().FindNode("Container"));
    }
    crowd.ClearCrowd();
    EXPECT_TRUE(crowd.Citizens().empty());
    // The list is empty at once, but the citizens' nodes are expected to be gone only after a
    // frame.
    Frames(1);
    EXPECT_EQ(engine.GetScene().FindNode("Container")->ChildCount(), 0u);
    crowd.SpawnCrowd();
    EXPECT_EQ(crowd.Citizens().size(), 40u) << "a new crowd after a clear";
}

TEST_F(CrowdTest, AnIntactLoadIsCheeredAndAWreckBooed) {
    if (!HasGameTemplates()) {
        GTEST_SKIP() << "the game manager hands out no citizen templates yet";
    }
    struct Case {
        float damage;
        bool cheers;
    };
    // The two cases sit on either side of the limit: 0.99 still counts as a delivered load, 1.0 is
    // a wreck.
    for (const Case& c : {Case{0.99f, true}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.damage);
        crowd.ClearCrowd();
        crowd.SpawnCrowd();
        // The previous passage left the truck damaged and immune; Init clears both, and the drive
        // must be started again before the new damage counts.
        truck.Init(route);
        truck.StartDrive();
        truck.DamageTruck(c.damage);
        // Emojis pooled in the first case may still be there in the second, so only the growth
        // since this point is compared.
        const size_t smiles = PoolSize("Smile Pool");
        const size_t frowns = PoolSize("Frown Pool");
        DriveTruckIntoCrowd();
        // 40 citizens start their emoji routines within 40 x 0.5 s; each shows an emoji when
        // it starts with 85 % chance, then at most every 3 s.
        RunFor(21.0f);
        EXPECT_GT((c.cheers ? PoolSize("Smile Pool") - smiles : PoolSize("Frown Pool") - frowns),
                  0u);
        EXPECT_EQ((c.cheers ? PoolSize("Frown Pool") - frowns : PoolSize("Smile Pool") - smiles),
                  0u);
        truck.Node().SetPosition({-100, 0, 0});
        Frames(2);  // out of the crowd's volume, so that the next passage is a new entry
        crowd.ResetCrowd();
    }
}

TEST_F(CrowdTest, AResetDuringAWaveStopsItAndEveryEmojiRoutine) {
    if (!HasGameTemplates()) {
        GTEST_SKIP() << "the game manager hands out no citizen templates yet";
    }
    crowd.SpawnCrowd();
    DriveTruckIntoCrowd();
    RunFor(3.0f);
    // More than one running routine means that the wave and at least one emoji routine are under
    // way, so the reset has both kinds to stop.
    ASSERT_GT(engine.GetScene().Routines().RunningCount(), 1u);
    crowd.ResetCrowd();
    // No frame runs between the reset and this check: the routines must stop within the call
    // itself.
    EXPECT_EQ(engine.GetScene().Routines().RunningCount(), 0u);
    for (const engine::Ref<Citizen>& citizen : crowd.Citizens()) {
        EXPECT_FALSE(citizen->IsShowingEmoji());
    }
    EXPECT_EQ(crowd.Citizens().size(), 40u) << "the citizens stay";
}

}  // namespace

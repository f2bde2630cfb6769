// Every level route of the authored game scene driven to its finish by a player who taps Play,
// a part at each station and the start-delivery button: each level's template is set up, the
// truck crosses the finish and the level ends in the sale or on the fail panel. The same holds
// for the truck in physics mode, on wheels and a rigid body over a ground plane, in a copy of
// the game scene whose truck instance is authored that way.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/physics/rigidbody.h"
#include "tests/app/game_scene.h"

namespace {

using game::GameplayState;

class GameSceneRoutesTest : public fixtures::GameSceneTest {
protected:
    // Where every route's finish volume stands across the road.
    static constexpr float FINISH_X = 700.0f;

    // One level played from the home screen to the end of its route; the level's own template
    // is the one driven.
    void DriveLevel(int level, const std::string& route) {
        SCOPED_TRACE("level " + std::to_string(level));
        const size_t cars = level == 1 ? 3u : level == 2 ? 5u : 7u;
        BuildALoad(level % 3, (level + 1) % 3, (level + 2) % 3, cars);
        ASSERT_TRUE(Game().CurrentRoute());
        EXPECT_EQ(Game().CurrentRoute()->Node().Name(), route);
        const bool sold = Deliver();
        EXPECT_GT(Truck().Node().Position().x, FINISH_X) << "the truck crossed the finish";
        if (sold) {
            EXPECT_EQ(Game().GameplayState(), GameplayState::SellingCars);
            EXPECT_LT(Truck().Damage(), 1.0f);
        } else {
            EXPECT_TRUE(Active("UI/ResultPanel/Results/Fail"));
            EXPECT_GE(Truck().Damage(), 1.0f);
            EXPECT_EQ(Game().GameplayState(), GameplayState::DeliveryCars);
        }
    }
};

// The level of a player; four templates, so the fifth level starts them over.
class EveryLevelRouteTest : public GameSceneRoutesTest,
                            public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevelRouteTest, IsDrivenToItsFinishFromTheStartButton) {
    const int level = GetParam();
    Store(game::GameManager::SAVE_KEY, Record(level, 0, "1,1,1", true));
    Launch();
    DriveLevel(level, ("Level" + std::to_string((level - 1) % 4 + 1)).c_str());
}

INSTANTIATE_TEST_SUITE_P(GameLevels, EveryLevelRouteTest, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

#if CARFACTORY_HAS_BULLET
TEST_F(GameSceneRoutesTest, ATruckInPhysicsModeDrivesTheRouteToItsFinish) {
    // The game scene with its truck instance authored for physics mode, over a ground plane.
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(GameScene()));
    bool found = false;
    for (nlohmann::json& object : scene["objects"]) {
        if (object["name"] != "Delivery") {
            continue;
        }
        for (nlohmann::json& child : object["children"]) {
            if (child.value("name", "") == "DeliveryTruck") {
                child["overrides"][""] = {{"DeliveryTruck", {{"_usePhysics", true}}},
                                          {"Rigidbody", {{"isKinematic", false}}}};
                found = true;
            }
        }
    }
    ASSERT_TRUE(found) << "the scene has its truck under Delivery";
    scene["objects"].push_back(
        {{"name", "PhysicsGround"}, {"components", {{{"type", "GroundPlane"}}}}});
    const std::filesystem::path file = folder.Path() / "physics_game.json";
    std::ofstream(file) << scene.dump();

    Store(game::GameManager::SAVE_KEY, Record(1, 0, "1,1,1", true));
    Launch(file);
    auto* physics = app::FieldPeek::Find<bool>(Truck(), "_usePhysics");
    ASSERT_NE(physics, nullptr);
    EXPECT_TRUE(*physics);
    EXPECT_FALSE(Truck().Node().GetComponent<engine::Rigidbody>()->IsKinematic());
    DriveLevel(1, "Level1");
    EXPECT_FALSE(Truck().IsDriving()) << "a physics truck stops at the finish";
}
#endif

}  // namespace

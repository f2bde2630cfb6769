// The game's motion seen through a played level: the body station's arm reaches, grips, places
// and lets go of the part the player tapped, with sparks and a squash of the car at the moment
// the car gets it; each car of the load bounces as it lands on the truck; the
// truck's wheels roll as far as it drives and its body leans through the bends and stands
// upright at the sale.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "engine/effects/particle_effect.h"
#include "game/delivery/vehicle_lean.h"
#include "game/delivery/wheel_spinner.h"
#include "game/util/squash.h"
#include "tests/app/game_scene.h"

namespace {

constexpr float FULL_TURN = 2.0f * std::numbers::pi_v<float>;
constexpr std::string_view GRIP = "Factory/BodyStation/Arm/Turret/Shoulder/Elbow/Wrist/Grip";

class GameSceneMotionTest : public fixtures::GameSceneTest {
protected:
    // How far the left finger is turned in towards the part, degrees.
    float FingerClosing() const {
        return glm::degrees(glm::roll(Node(std::string(GRIP) + "/FingerL").LocalRotation()));
    }
};

TEST_F(GameSceneMotionTest, TheBodyArmGripsThePartLowersItOntoTheCarWithSparksAndLetsGo) {
    Launch();
    TapButton("UI/Home/PlayButton");
    ASSERT_TRUE(WaitUntil([&] { return Node("Factory/RawChassis").Position().x > -8.05f; }, 3.0f));
    const engine::SceneNode& part = Node(std::string(GRIP) + "/Stonehenge");
    const engine::ParticleEffect& sparks =
        *Node(std::string(GRIP) + "/MountSparks").GetComponent<engine::ParticleEffect>();
    const float restHeight = Node(GRIP).Position().y;
    TapPart("BodyStation", 1);
    ASSERT_TRUE(WaitUntil([&] { return part.ActiveSelf(); }, 1.0f)) << "the arm picks it up";
    EXPECT_FALSE(sparks.IsPlaying());
    RunFor(0.1f);
    EXPECT_GT(FingerClosing(), 0.0f) << "the fingers close on it";
    ASSERT_TRUE(WaitUntil([&] { return !part.ActiveSelf(); }, 1.5f)) << "it leaves the arm";
    EXPECT_TRUE(sparks.IsPlaying()) << "sparks where it lands";
    EXPECT_LT(Node(GRIP).Position().y, restHeight - 0.5f) << "the arm set it down on the car";
    ASSERT_NE(Factory().CurrentCar().Get(), nullptr);
    const engine::SceneNode& car = Factory().CurrentCar()->Node();
    EXPECT_EQ(Factory().CurrentCar()->GetBodyType(), game::BodyType::Stonehenge);
    RunFor(0.08f);
    EXPECT_LT(car.LocalScale().y, 0.95f) << "the car squashes as the body lands";
    EXPECT_GT(car.LocalScale().x, 1.03f);
    RunFor(0.07f);
    EXPECT_LT(FingerClosing(), -10.0f) << "the fingers open to let go";
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(car.LocalScale().y, 1.0f) << "and springs back";
    ASSERT_TRUE(WaitUntil([&] { return !Station("BodyStation").IsWorking(); }, 1.5f));
    RunFor(0.5f);
    EXPECT_NEAR(Node(GRIP).Position().y, restHeight, 0.3f) << "back at rest";
    EXPECT_GT(FingerClosing(), 0.0f);
}

TEST_F(GameSceneMotionTest, EveryCarOfTheLoadLandsOnItsDeckWithABounce) {
    Launch();
    size_t landed = 0;
    size_t bounced = 0;
    beforeFrame = [&] {
        const auto& cars = Truck().TransportedCars();
        for (; landed < cars.size(); ++landed) {
            const game::Squash* squash = cars[landed]->Node().GetComponent<game::Squash>();
            bounced += squash != nullptr && squash->IsPlaying() ? 1 : 0;
        }
    };
    BuildALoad(2, 1, 0, 3);
    EXPECT_EQ(landed, 3u);
    EXPECT_EQ(bounced, 3u);
    for (const engine::Ref<game::Car>& car : Truck().TransportedCars()) {
        EXPECT_FLOAT_EQ(car->Node().LocalScale().y, 1.0f) << "each settled back";
    }
}

TEST_F(GameSceneMotionTest, TheTrucksWheelsRollAsFarAsItDrivesAndItsBodyLeansAndStandsUpAgain) {
    Launch();
    BuildALoad(0, 0, 0, 3);
    engine::SceneNode& truck = Truck().Node();
    const auto& wheel =
        *Node("Delivery/DeliveryTruck/Model/WheelRL").GetComponent<game::WheelSpinner>();
    const auto& lean = *Node("Delivery/DeliveryTruck/Model").GetComponent<game::VehicleLean>();
    const float parked = wheel.SpinAngle();
    RunFor(0.5f);
    EXPECT_EQ(wheel.SpinAngle(), parked) << "standing for the loading";

    TapButton("UI/StartDelivery/Button");
    ASSERT_TRUE(Truck().IsDriving());
    float widestLean = 0.0f;
    int rolledFrames = 0;
    while (!Active("UI/ResultPanel") && Now() < 120.0) {
        // The wheel's own way: in a bend it runs a little inside or outside the truck's.
        const engine::Vec3 from = wheel.Node().Position();
        const float before = wheel.SpinAngle();
        Frames(1);
        const float rolled = glm::dot(wheel.Node().Position() - from, truck.Forward());
        const float turned = std::fmod(wheel.SpinAngle() - before + FULL_TURN, FULL_TURN);
        if (rolled > 0.0f) {
            EXPECT_NEAR(turned, std::fmod(rolled / 0.6f, FULL_TURN), 0.02f) << "at " << Now();
            ++rolledFrames;
        }
        widestLean = std::max(widestLean, std::abs(lean.Roll()));
    }
    ASSERT_TRUE(Active("UI/ResultPanel"));
    EXPECT_GT(rolledFrames, 600) << "the whole route";
    EXPECT_GT(widestLean, 0.5f) << "the bends of the route lean the body";
    EXPECT_LE(widestLean, 5.0f + 1e-3f);
    RunFor(1.0f);
    EXPECT_NEAR(lean.Roll(), 0.0f, 0.05f) << "upright once it stands";
    EXPECT_NEAR(lean.Pitch(), 0.0f, 0.05f);
}

}  // namespace

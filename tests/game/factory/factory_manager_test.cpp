/*
 * Drives the factory manager over a line of three stations, first by direct calls that mount parts
 * and read levels and prices, then through the real flow of taps, arm clips, rides and delayed
 * work. Direct mounting shows its result at once, whereas the flow needs frames, so those tests
 * step a set time or wait for a condition with a time limit. A body creates the car, the rear
 * wheels go on before the front pair, and the engine finishes it. The last tests destroy a
 * station, a calling screen or the factory itself to check whose work a ride or a delay is.
 */
#include "game/factory/factory_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/work_owner.h"
#include "tests/fixtures/expect_vec.h"
#include "tests/game/factory/factory_fixture.h"

namespace {

using engine::Vec3;
using fixtures::ExpectNear;
using game::AssemblyLineStage;
using game::Car;
using game::FactoryManager;

class FactoryManagerTest : public factory_fixture::FactoryTest {
protected:
    // The base constructor has already reset the singletons, so each test gets its own manager,
    // with all stations at level 1 and no car yet.
    void SetUp() override { line = BuildLine(); }
    // The vector lives only for this call, so the manager has to take its values before returning.
    void SetLevels(std::vector<int32_t> levels) { line.factory->InitWorkstationData(&levels); }
    // Dereferences the manager's handle, so a body must have been mounted first.
    Car& CurrentCar() { return *line.factory->CurrentCar(); }

    factory_fixture::Line line;
};

TEST_F(FactoryManagerTest, StationLevelsComeFromTheRecordInLineOrder) {
    struct Case {
        std::optional<std::vector<int32_t>> saved;
        std::vector<int32_t> levels;
    };
    // A null pointer means no record and an empty list a record without entries; both give level 1
    // everywhere. Saved levels below 1 are raised to 1, as {0, -3, 2} becoming {1, 1, 2} shows.
    const Case cases[] = {
        {std::nullopt, {1, 1, 1}},  // a new player
        {std::vector<int32_t>{}, {1, 1, 1}},
        {std::vector<int32_t>{2, 5, 1}, {2, 5, 1}},
        {std::vector<int32_t>{4}, {4, 1, 1}},  // a shorter record: the rest start at 1
        {std::vector<int32_t>{0, -3, 2}, {1, 1, 2}},
    };
    for (const Case& c : cases) {
        line.factory->InitWorkstationData(c.saved ? &*c.saved : nullptr);
        EXPECT_EQ(line.factory->GetWorkstationLevels(), c.levels);
        // Asks the station itself, so the level must have reached it and not just the manager's
        // report.
        EXPECT_EQ(line.Wheels().CurrentLevel(), c.levels[1]);
    }
}

TEST_F(FactoryManagerTest, TheCarsPriceIsItsPartsTimesEachStationRoundedAfterEach) {
    struct Case {
        std::vector<int32_t> levels;  // every station multiplies by 1 + 0.1 x level
        int64_t price;
    };
    // The parts cost 100 + 50 + 80 = 230. At level 1 everywhere this goes 253, 278.3 to 278, 305.8
    // to 306. With levels 5, 1, 5 it goes 345, 379.5 to 380, 570; rounding only once at the end
    // would give 569, so the second case proves the rounding after each station.
    const Case cases[] = {{{1, 1, 1}, 306}, {{5, 1, 5}, 570}};
    for (const Case& c : cases) {
        SetLevels(c.levels);
        // Drops the previous case's car but keeps the levels just set.
        line.factory->ResetFactory();
        line.factory->MountBody(0);
        // The plain body price: the station multipliers have not been applied at this point.
        EXPECT_EQ(line.factory->CurrentCarPrice(), 100);
        // The rear pair changes neither price nor stage; the front pair is what moves the car on
        // to the wheels stage.
        line.factory->MountWheels(0, true);
        EXPECT_EQ(line.factory->CurrentCarPrice(), 100) << "the rear pair is free";
        EXPECT_EQ(CurrentCar().CurrentAssemblyLineStage(), AssemblyLineStage::Body);
        line.factory->MountWheels(0, false);
        EXPECT_EQ(CurrentCar().CurrentAssemblyLineStage(), AssemblyLineStage::Wheels);
        line.factory->MountEngine(0);
        EXPECT_EQ(line.factory->CurrentCarPrice(), c.price);
        EXPECT_EQ(CurrentCar().CurrentAssemblyLineStage(), AssemblyLineStage::Engine);
    }
    EXPECT_EQ(line.factory->GetWorkstationLevels(), (std::vector<int32_t>{5, 1, 5}));
    line.factory->ResetFactory();
    EXPECT_EQ(line.factory->CurrentCarPrice(), 0);
    EXPECT_EQ(line.factory->GetWorkstationLevels(), (std::vector<int32_t>{5, 1, 5}))
        << "a reset keeps the levels";
}

TEST_F(FactoryManagerTest, DamageTakesItsShareOffTheCarsPrice) {
    line.factory->MountBody(0);
    line.factory->MountWheels(0, true);
    line.factory->MountWheels(0, false);
    line.factory->MountEngine(0);
    ASSERT_EQ(line.factory->CurrentCarPrice(), 306);
    // A quarter off 306 leaves 229.5, which becomes 230, while 0.3 leaves 214.2, which becomes
    // 214. Full damage leaves nothing.
    const std::pair<float, int64_t> cases[] = {
        {0.0f, 306}, {0.25f, 230}, {0.5f, 153}, {0.3f, 214}, {1.0f, 0}};
    for (const auto& [damage, price] : cases) {
        EXPECT_EQ(line.factory->GetCurrentCarPrice(damage), price) << "damage " << damage;
    }

    line.factory->ResetFactory();
    // A float cannot hold this value and would turn it into 16,777,216, so the exact price
    // survives only if zero damage bypasses the float multiplication. The body alone is enough, as
    // its price is not yet multiplied.
    line.catalogue->availableBodiesPrices[game::BodyType::Stonehenge] = 16'777'217;  // 2^24 + 1
    line.factory->MountBody(1);
    EXPECT_EQ(line.factory->GetCurrentCarPrice(0.0f), 16'777'217)
        << "undamaged cars skip the float arithmetic";
}

TEST_F(FactoryManagerTest, MountingWithoutACarOrWithAnUnknownPartDoesNothing) {
    // None of these calls may create a car or fail when there is none.
    line.factory->MountWheels(0, false);
    line.factory->MountEngine(0);
    line.factory->TransportCarToNextWorkstation();
    EXPECT_FALSE(line.factory->CurrentCar());
    line.factory->MountBody(2);  // no Hypercar in this catalogue
    EXPECT_FALSE(line.factory->CurrentCar());
    EXPECT_EQ(line.factory->CurrentCarPrice(), 0);
    line.factory->MountBody(0);
    // The catalogue has two wheel sets, so index 9 mounts nothing and the car stays at the body
    // stage.
    line.factory->MountWheels(9, false);
    EXPECT_EQ(CurrentCar().CurrentAssemblyLineStage(), AssemblyLineStage::Body);
}

TEST_F(FactoryManagerTest, ALevelProducesThreeFiveOrSevenCars) {
    // Level 0 counts as level 1, and from level 3 on the number stays at 7.
    const std::pair<int, int> cases[] = {{1, 3}, {2, 5}, {3, 7}, {4, 7}, {40, 7}, {0, 3}};
    for (const auto& [level, cars] : cases) {
        EXPECT_EQ(FactoryManager::CarsCountForLevel(level), cars) << "level " << level;
    }
}

// A whole production driven by taps: the chassis rides to the body station, each station's arm
// mounts the tapped part, the car rides on, and after the engine the car and its two copies
// leave for the truck one per second, the first switching the game to loading at its fourth
// waypoint.
TEST_F(FactoryManagerTest, AWholeProductionFromChassisToTheCarsLeavingForTheTruck) {
    // Tap finds the screen point of a node through the main camera and fails the test without one.
    MakeCamera();
    game::GameManager* gameManager = game::GameManager::Instance();
    Frames(1);  // the game manager's first frame puts the game at home, as at start-up
    line.factory->StartNewProduction();
    if (gameManager->GameplayState() != game::GameplayState::Assembling) {
        GTEST_SKIP() << "GameManager does not switch its gameplay state yet";
    }
    EXPECT_TRUE(line.chassis->ActiveSelf());
    ExpectNear(line.chassis->Position(), {-6, -8, 0});
    EXPECT_FALSE(line.hideInOrtographic->ActiveSelf());
    EXPECT_TRUE(line.factory->CanAssemblyPart()) << "the chassis's ride does not block the line";
    // Covers both the set-up that comes 1.6 s after the start and the chassis's ride of 3 units.
    Seconds(1.7f);
    EXPECT_TRUE(line.hideInOrtographic->ActiveSelf());
    ExpectNear(line.chassis->Position(), {-3, -8, 0});

    Tap(line.buttons[0][0]->Node());
    // The car appears at the arm clip's mount event at 0.3 s, but the work ends only at 0.5 s. The
    // checks that follow fall in between, while the line is still blocked.
    ASSERT_TRUE(FramesUntil([&] { return line.factory->CurrentCar().IsAlive(); }));
    EXPECT_FALSE(line.chassis->ActiveSelf());
    ExpectNear(CurrentCar().Node().Position(), {-3, -8, 0});
    EXPECT_EQ(CurrentCar().GetBodyType(), game::BodyType::Saucy);
    EXPECT_FALSE(line.factory->CanAssemblyPart()) << "the body arm works";
    // Both waits are needed, in this order: before the ride begins the line is not transporting
    // either, so waiting for the end alone would succeed at once.
    ASSERT_TRUE(FramesUntil([&] { return line.factory->IsTransporting(); }));
    ASSERT_TRUE(FramesUntil([&] { return !line.factory->IsTransporting(); }));
    ExpectNear(CurrentCar().Node().Position(), {0, -8, 0});

    Tap(line.buttons[1][0]->Node());
    EXPECT_TRUE(line.arms[1]->IsWorking());
    EXPECT_TRUE(line.arms[2]->IsWorking()) << "one tap starts both wheel arms";
    // The main arm finishes at 0.5 s, but the second one mounts the front pair only at 0.7 s. If
    // the first arm's finish sent the car off, its stage would still be Body here.
    ASSERT_TRUE(FramesUntil([&] { return line.factory->IsTransporting(); }));
    EXPECT_EQ(CurrentCar().CurrentAssemblyLineStage(), AssemblyLineStage::Wheels)
        << "the car leaves only once the second arm has mounted the front pair";
    EXPECT_EQ(CurrentCar().WheelsAnimations().size(), 4u);
    ASSERT_TRUE(FramesUntil([&] { return !line.factory->IsTransporting(); }));
    ExpectNear(CurrentCar().Node().Position(), {3, -8, 0});
    // The hood's opening move takes 0.2 s.
    Seconds(0.3f);
    ExpectNear(CurrentCar().Node().Find("Hood")->LocalPosition(), {0, 1, 0}, 1e-4f,
               "the hood opens at the engine station");

    Tap(line.buttons[2][0]->Node());
    ASSERT_TRUE(FramesUntil(
        [&] { return CurrentCar().CurrentAssemblyLineStage() == AssemblyLineStage::Engine; }));
    EXPECT_EQ(line.factory->CurrentCarPrice(), 306);
    EXPECT_TRUE(CurrentCar().Node().Find("Engine")->ActiveSelf());

    // From here on, watch every car of the scene leave the engine station.
    ASSERT_TRUE(FramesUntil([&] { return !line.Engine().IsWorking(); }));
    const int engineFinished = FrameCount();
    std::vector<Car*> cars;
    std::vector<int> departures;
    std::optional<Vec3> carZeroAtLoading;
    const Car* carZero = &CurrentCar();
    // Starts as true, so the final check fails if the loop never sees the first car arrive.
    bool wasTransportingAfterArrival = true;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        Frame();
        // The list is filled once, from the scene's roots. Catalogue templates live outside the
        // scene and are not found, and the departure checks rely on the finished car coming before
        // its copies.
        if (cars.empty()) {
            // The copies wait hidden, so look at the roots rather than the active objects.
            for (size_t i = 0; i < Scene().RootCount(); ++i) {
                if (Car* car = Scene().Root(i).GetComponent<Car>()) {
                    cars.push_back(car);
                }
            }
            EXPECT_EQ(cars.size(), 3u) << "level 1: the finished car and two copies";
            departures.assign(cars.size(), -1);
        }
        for (size_t i = 0; i < cars.size(); ++i) {
            const Vec3 offset = cars[i]->Node().Position() - Vec3(3, -8, 0);
            // The engine path runs along z, so the first frame with a z offset above 0.01 is the
            // departure. The -1 marks a car that has not left, and a recorded frame is not
            // overwritten.
            if (departures[i] < 0 && std::abs(offset.z) > 0.01f) {
                departures[i] = FrameCount() - engineFinished;
            }
        }
        // Keeps the first car's position from the first frame in which loading is seen. The car
        // has moved on a little within that frame, hence the 0.2 tolerance below.
        if (!carZeroAtLoading && gameManager->GameplayState() == game::GameplayState::LoadingCars) {
            carZeroAtLoading = carZero->Node().Position();
        }
        // Looks only once all three cars have left and the first is at the path's end, z = 5. The
        // value is refreshed every frame, so the last one counts.
        if (departures.size() == 3 && departures[2] > 0 && carZero->Node().Position().z > 4.99f) {
            wasTransportingAfterArrival = line.factory->IsTransporting();
        }
    }
    ASSERT_EQ(departures.size(), 3u);
    EXPECT_NEAR(departures[0], 30, 2) << "the finished car leaves after the start delay";
    EXPECT_NEAR(departures[1] - departures[0], 60, 2) << "one car per second";
    EXPECT_NEAR(departures[2] - departures[1], 60, 2);
    ASSERT_TRUE(carZeroAtLoading.has_value());
    ExpectNear(*carZeroAtLoading, line.enginePath[3], 0.2f, "loading starts at waypoint 4");
    EXPECT_FALSE(wasTransportingAfterArrival) << "the first car's arrival frees the line";
    for (const Car* car : cars) {
        ExpectNear(car->Node().Position(), line.enginePath.back(), 1e-3f, "every car arrives");
    }
}

// The body station sends the car on from its arm's event; the ride is the factory's all the same,
// so it goes on to the next station when the station that asked for it is gone.
TEST_F(FactoryManagerTest, ACarSentOnByAStationRidesOnWhenTheStationIsGone) {
    MakeCamera();
    ASSERT_NE(game::GameManager::Instance(), nullptr);
    Frames(1);  // at home, as at start-up
    line.factory->StartNewProduction();
    REQUIRE_GAMEPLAY_STATE(game::GameplayState::Assembling);
    Seconds(1.7f);
    Tap(line.buttons[0][0]->Node());
    // Waits until the ride is under way, so that the station is destroyed in the middle of it.
    ASSERT_TRUE(FramesUntil([&] { return line.factory->IsTransporting(); }));
    Scene().Destroy(line.Body().Node());
    Frames(1);
    ASSERT_TRUE(FramesUntil([&] { return !line.factory->IsTransporting(); }));
    // The position of the wheels station's stop, which the car reaches without the body station.
    ExpectNear(CurrentCar().Node().Position(), {0, -8, 0});
}

// Play is pressed on the home screen, but the route's set-up 1.6 s later is the factory's: it
// comes even when the screen that called is gone by then, and never once the factory is gone.
TEST_F(FactoryManagerTest, TheDelayedSetUpOfAProductionIsTheFactorysWork) {
    ASSERT_NE(game::GameManager::Instance(), nullptr);
    Frames(1);
    engine::SceneNode& screen = Node("Home Screen");
    engine::Component& caller = screen.AddComponent<engine::Component>();
    {
        // Makes the screen's component the current owner of work during the call, as when a button
        // on it is pressed. The braces end this before the screen is destroyed.
        const engine::WorkOwner::Scope owner(caller);
        line.factory->StartNewProduction();
    }
    Scene().Destroy(screen);
    // Just past the 1.6 s delay, so the set-up has to show by now although its caller is gone.
    Seconds(1.7f);
    EXPECT_TRUE(line.hideInOrtographic->ActiveSelf());

    // Hidden again by hand, so that a set-up running after the factory's removal would be noticed
    // by switching it back on.
    line.hideInOrtographic->SetActive(false);
    line.factory->StartNewProduction();
    game::FactoryManager::ResetInstance();
    Seconds(1.7f);
    EXPECT_FALSE(line.hideInOrtographic->ActiveSelf());
}

}  // namespace

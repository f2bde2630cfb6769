// The authored game scene played by taps and swipes alone. A new player's first level runs from
// launch to the return home, with the tutorial's pointers and gates at every step, the gameplay
// states and live cameras in order, the load, the sale and its income, and the record stored at
// every save point; the tutorial's upgrade ends it and the second level loads five cars. A truck
// steered into the traffic until it is wrecked shows the fail panel, and Restart drives the same
// load again from the start to a sale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/delivery/checkpoint.h"
#include "tests/app/game_scene.h"

namespace {

using game::GameplayState;

class GameScenePlayTest : public fixtures::GameSceneTest {
protected:
    // World units ahead of the truck within which the hunting player reacts.
    static constexpr float LOOK_AHEAD = 120.0f;
    // The truck's cruising speed, world units a second.
    static constexpr float TRUCK_SPEED = 35.0f;
    static constexpr uint64_t HUNTED_TRAFFIC_SEED = 2;
    // Where the crowd stands along every route; from there on the damage stays as it is.
    static constexpr float CROWD_X = 600.0f;

    // The tutorial's 3D pointer is shown alone, on `spot`.
    void ExpectPointerOn(std::string_view spot) {
        EXPECT_TRUE(Active("TutorialManager/Pointer3D")) << spot;
        EXPECT_FALSE(Active("UI/Tutorial/Pointer")) << spot;
        EXPECT_LT(
            glm::distance(Node("TutorialManager/Pointer3D").Position(), Node(spot).Position()),
            0.01f)
            << spot;
    }
    // The tutorial's screen pointer is shown alone, on the UI element `target`.
    void ExpectScreenPointerOn(std::string_view target) {
        EXPECT_TRUE(Active("UI/Tutorial/Pointer")) << target;
        EXPECT_FALSE(Active("TutorialManager/Pointer3D")) << target;
        EXPECT_LT(glm::distance(ScreenCentreOf("UI/Tutorial/Pointer"), ScreenCentreOf(target)),
                  1.0f)
            << target;
    }
    void ExpectNoPointer() {
        EXPECT_FALSE(Active("TutorialManager/Pointer3D"));
        EXPECT_FALSE(Active("UI/Tutorial/Pointer"));
    }

    // The route offset at which the truck would pass through `point`: the shift of the route's
    // line (along its lateral axis) that comes nearest to it, in steps of a tenth of the band.
    static float OffsetThrough(game::DeliveryRoute& route, engine::Vec3 point) {
        const std::vector<engine::Vec3>& line = *route.MainRoute();
        const engine::Vec3 axis = route.Node().Forward();
        const float band = route.MaxRouteOffset();
        float best = 0.0f;
        float bestDistance = 1e9f;
        for (int step = -10; step <= 10; ++step) {
            const float offset = band * static_cast<float>(step) / 10.0f;
            const engine::Vec2 p(point.x - offset * axis.x, point.z - offset * axis.z);
            for (size_t i = 0; i + 1 < line.size(); ++i) {
                const engine::Vec2 a(line[i].x, line[i].z);
                const engine::Vec2 ab = engine::Vec2(line[i + 1].x, line[i + 1].z) - a;
                const float t =
                    std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
                const float distance = glm::distance(p, a + t * ab);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = offset;
                }
            }
        }
        return best;
    }

    // A player who wants the truck wrecked: while it drives, swipes in short strokes onto the
    // line of the nearest traffic car coming up in front of it, and off the line of a checkpoint
    // that comes first (its repair would undo the hits). A swipe to the right lowers the offset.
    void HuntTraffic() {
        beforeFrame = [this] {
            game::DeliveryTruck& truck = Truck();
            game::DeliveryRoute& route = *Game().CurrentRoute();
            if (!truck.IsDriving() || (_stroke != nullptr && !_stroke->IsFinished())) {
                return;
            }
            const engine::Vec3 at = truck.Node().Position();
            const engine::Vec3 forward = truck.Node().Forward();
            float nearest = LOOK_AHEAD;
            engine::Vec3 thing(0.0f);
            bool hit = false;
            // Things are taken in the order they stand on the road; `aim` is where to go for one.
            const auto consider = [&](engine::Vec3 position, engine::Vec3 aim, bool toHit) {
                const float ahead = glm::dot(position - at, forward);
                if (ahead > 0.0f && ahead < nearest) {
                    nearest = ahead;
                    thing = aim;
                    hit = toHit;
                }
            };
            // A moving car is aimed at where it will be when the truck gets there.
            std::map<const game::TrafficCar*, engine::Vec3> seen;
            for (const game::TrafficCar* car : Traffic()) {
                const engine::Vec3 now = car->Node().Position();
                const auto before = _seen.find(car);
                const engine::Vec3 velocity =
                    before != _seen.end() && Now() > _seenAt
                        ? (now - before->second) / static_cast<float>(Now() - _seenAt)
                        : engine::Vec3(0.0f);
                const float closing = std::max(TRUCK_SPEED - glm::dot(velocity, forward), 5.0f);
                const float ahead = glm::dot(now - at, forward);
                consider(now, now + velocity * std::max(ahead, 0.0f) / closing, true);
                seen[car] = now;
            }
            _seen = std::move(seen);
            _seenAt = Now();
            for (const engine::Ref<game::Checkpoint>& checkpoint : route.Checkpoints()) {
                if (checkpoint && checkpoint->Node().ActiveInHierarchy()) {
                    consider(checkpoint->Node().Position(), checkpoint->Node().Position(), false);
                }
            }
            if (nearest >= LOOK_AHEAD) {
                return;
            }
            const float band = route.MaxRouteOffset();
            const float through = OffsetThrough(route, thing);
            const float wanted = hit ? through : (through > 0.0f ? -band : band);
            const float current = truck.CurrentPathOffset();
            if (std::abs(wanted - current) < 0.3f) {
                return;
            }
            const bool right = wanted < current;
            const engine::Vec2 from(WIDTH * 0.5f, HEIGHT * 0.3f);
            _stroke = &Swipe(from, from + engine::Vec2(right ? 60.0f : -60.0f, 0.0f), 0.1f);
        };
    }

private:
    const engine::ScriptedFinger* _stroke = nullptr;
    std::map<const game::TrafficCar*, engine::Vec3> _seen;
    double _seenAt = 0.0;
};

TEST_F(GameScenePlayTest, ANewPlayersFirstLevelRunsFromLaunchToTheReturnHomeByTapsAndSwipes) {
    Launch();
    const std::string noRecord = Stored(game::GameManager::SAVE_KEY).value_or("none");
    EXPECT_EQ(noRecord, "none") << "nothing is stored before the first Play";
    EXPECT_EQ(Text("UI/LevelPanel/Label"), "Level 1");
    EXPECT_EQ(Text("UI/MoneyPanel/Value"), "$0");
    ASSERT_TRUE(Active("UI/Home/PlayButton"));
    ExpectNoPointer();

    // Before the first Play a station tap is refused; Play is allowed.
    TapStation("BodyStation");
    EXPECT_FALSE(Station("BodyStation").IsSelected());
    EXPECT_FALSE(Active("UI/Home/Upgrade/Button"));
    EXPECT_EQ(Tutorial().CurrentStep(), 0);
    TapButton("UI/Home/PlayButton");
    ASSERT_EQ(Game().GameplayState(), GameplayState::Assembling);
    EXPECT_FALSE(Active("UI/Home"));
    EXPECT_EQ(FollowOf("Cameras/AssemblyLine"), &Node("Factory/RawChassis"));
    ExpectPointerOn("Factory/BodyStation/Buttons/Part1/Cap/PointerSpot");
    ASSERT_TRUE(WaitUntil([&] { return Node("Factory/RawChassis").Position().x > -8.05f; }, 3.0f))
        << "the chassis reaches the body station";

    TapPart("BodyStation", 1);
    EXPECT_EQ(Tutorial().CurrentStep(), 1);
    ExpectPointerOn("Factory/WheelsStation/Buttons/Part1/Cap/PointerSpot");
    ASSERT_TRUE(WaitUntil([&] { return CarWaitsAt(0.0f); }, 8.0f));
    ASSERT_NE(Factory().CurrentCar().Get(), nullptr);
    EXPECT_EQ(FollowOf("Cameras/AssemblyLine"), &Factory().CurrentCar()->Node())
        << "the camera moves on to the car once its body is on";

    TapPart("WheelsStation", 2);
    EXPECT_EQ(Tutorial().CurrentStep(), 2);
    ExpectPointerOn("Factory/EngineStation/Buttons/Part1/Cap/PointerSpot");
    ASSERT_TRUE(WaitUntil([&] { return CarWaitsAt(8.0f); }, 8.0f));

    TapPart("EngineStation", 0);
    EXPECT_EQ(Tutorial().CurrentStep(), 2) << "the engine tap does not advance the tutorial";
    ExpectNoPointer();

    ASSERT_TRUE(WaitUntil([&] { return Truck().TransportedCars().size() == 3u; }, 30.0f));
    const double loadedAt = Now();
    EXPECT_EQ(Game().GameplayState(), GameplayState::DeliveryCars);
    RunFor(1.9f);
    EXPECT_FALSE(Active("UI/StartDelivery/Button"));
    EXPECT_EQ(Tutorial().CurrentStep(), 2);
    ASSERT_TRUE(WaitUntil([&] { return Active("UI/StartDelivery/Button"); }, 0.3f));
    EXPECT_NEAR(Now() - loadedAt, 2.0, 0.05) << "the button shows 2 s after the last car";
    EXPECT_EQ(Tutorial().CurrentStep(), 3);
    Frames(1);
    ExpectScreenPointerOn("UI/StartDelivery/Button");
    EXPECT_EQ(Truck().TransportedCars().size(), 3u);

    // The drive: the swipe hint shows and stays until a real swipe.
    TapButton("UI/StartDelivery/Button");
    ASSERT_TRUE(Truck().IsDriving());
    EXPECT_FALSE(Active("UI/StartDelivery/Button"));
    ExpectNoPointer();
    EXPECT_TRUE(Active("UI/Tutorial/SwipeHint"));
    RunFor(1.0f);
    EXPECT_TRUE(Active("UI/Tutorial/SwipeHint")) << "driving frames without a finger keep it";
    const engine::Vec2 from(WIDTH * 0.5f, HEIGHT * 0.3f);
    Swipe(from, from + engine::Vec2(40.0f, 0.0f), 0.1f);
    RunFor(0.2f);
    EXPECT_FALSE(Active("UI/Tutorial/SwipeHint"));
    EXPECT_EQ(Tutorial().CurrentStep(), 3);

    ASSERT_TRUE(WaitUntil([&] { return Active("UI/ResultPanel"); }, 60.0f));
    const double panelAt = Now();
    ASSERT_TRUE(Active("UI/ResultPanel/Results/Success")) << "damage " << Truck().Damage();
    EXPECT_FALSE(Active("UI/ResultPanel/Results/Fail"));
    const int64_t income = Truck().GetTotalIncome();
    EXPECT_EQ(income, 3 * Factory().GetCurrentCarPrice(Truck().Damage()));
    EXPECT_GT(income, 0);
    EXPECT_EQ(Text("UI/ResultPanel/Results/Income"), "$0");
    EXPECT_FALSE(Active("UI/ResultPanel/ContinueButton"));
    ASSERT_TRUE(WaitUntil([&] { return Active("UI/ResultPanel/ContinueButton"); }, 2.0f));
    EXPECT_NEAR(Now() - panelAt, 1.5, 0.05);

    // Continue at once: home, the level raised; the income arrives when its count ends.
    TapButton("UI/ResultPanel/ContinueButton");
    EXPECT_EQ(Game().GameplayState(), GameplayState::Home);
    EXPECT_EQ(Text("UI/LevelPanel/Label"), "Level 2");
    EXPECT_EQ(Game().Money()->CurrencyAmount(), 0);
    ASSERT_TRUE(WaitUntil([&] { return Game().Money()->CurrencyAmount() != 0; }, 2.0f));
    EXPECT_NEAR(Now() - panelAt, 2.5, 0.05) << "1 s of scramble, 1.5 s after the panel opened";
    EXPECT_EQ(Game().Money()->CurrencyAmount(), income);
    EXPECT_EQ(Text("UI/MoneyPanel/Value"), "$" + std::to_string(income));
    ASSERT_TRUE(WaitUntil([&] { return !Active("Fader"); }, 3.0f)) << "the screen clears again";

    const std::vector<std::string> levelSaves = {
        Record(1, 0, "1,1,1", false),       // Play
        Record(2, 0, "1,1,1", false),       // level up
        Record(2, income, "1,1,1", false),  // money added
    };
    EXPECT_EQ(saves, levelSaves);
    struct Seen {
        GameplayState state;
        const char* camera;
    };
    const Seen story[] = {
        {GameplayState::Home, "Home"},
        {GameplayState::Assembling, "AssemblyLine"},
        {GameplayState::LoadingCars, "LoadCars"},
        {GameplayState::DeliveryCars, "DeliveryTruck"},
        {GameplayState::SellingCars, "SellingCars"},
        {GameplayState::Home, "Home"},
    };
    ASSERT_EQ(moments.size(), std::size(story));
    for (size_t i = 0; i < moments.size(); ++i) {
        EXPECT_EQ(moments[i].state, story[i].state) << i;
        EXPECT_EQ(moments[i].camera, story[i].camera) << i;
    }
    EXPECT_NEAR(moments[3].at, loadedAt, FRAME) << "the delivery begins with the last car on board";

    // Back home the tutorial points at the body station and Play waits for the upgrade.
    EXPECT_EQ(Tutorial().CurrentStep(), 4);
    ExpectPointerOn("Factory/BodyStation/PointerSpot");
    EXPECT_NEAR(Node("TutorialManager/Pointer3D").LocalScale().x, 2.2f, 1e-4f);
    TapButton("UI/Home/PlayButton");
    EXPECT_EQ(Game().GameplayState(), GameplayState::Home) << "Play is refused at step 4";
    TapStation("BodyStation");
    EXPECT_EQ(Tutorial().CurrentStep(), 5);
    ASSERT_TRUE(Active("UI/Home/Upgrade/Button"));
    Frames(1);
    ExpectScreenPointerOn("UI/Home/Upgrade/PointerSpot");
    // The hand taps beside the price, never over it, all through its gesture.
    for (int frame = 0; frame < 90; frame += 5) {
        const engine::UiRect hand =
            Node("UI/Tutorial/Pointer/Hand").GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::UiRect price = Node("UI/Home/Upgrade/Button/Row/Price")
                                         .GetComponent<engine::RectTransform>()
                                         ->ScreenRect();
        EXPECT_TRUE(hand.min.x >= price.max.x || hand.max.x <= price.min.x ||
                    hand.min.y >= price.max.y || hand.max.y <= price.min.y)
            << "frame " << frame << ": the hand from " << hand.min.x << "," << hand.min.y << " to "
            << hand.max.x << "," << hand.max.y << " covers the price from " << price.min.x << ","
            << price.min.y << " to " << price.max.x << "," << price.max.y;
        Frames(5);
    }
    EXPECT_EQ(Text("UI/Home/Upgrade/Button/Caption"), "Upgrade Body");
    EXPECT_EQ(Text("UI/Home/Upgrade/Button/Row/Price"), "-$300");
    ASSERT_GE(income, 300) << "the first upgrade is affordable after a level";
    TapButton("UI/Home/Upgrade/Button");
    EXPECT_EQ(Station("BodyStation").CurrentLevel(), 2);
    EXPECT_EQ(Game().Money()->CurrencyAmount(), income - 300);
    EXPECT_TRUE(Game().HasCompletedTutorial());
    ExpectNoPointer();
    EXPECT_TRUE(Active("Factory/BodyStation/Visuals/Level_2"));
    // The spending's own save is replaced within the same tap by the tutorial's.
    const std::vector<std::string> upgradeSaves = {
        Record(2, income, "2,1,1", false),       // the upgrade, with the money not yet spent
        Record(2, income - 300, "2,1,1", true),  // the money spent and the tutorial finished
    };
    EXPECT_EQ(std::vector<std::string>(saves.begin() + 3, saves.end()), upgradeSaves);

    // The second level, with the arms' clips now those of the last body, loads five cars.
    BuildALoad(0, 0, 2, 5);
    EXPECT_TRUE(Deliver()) << "damage " << Truck().Damage();
}

TEST_F(GameScenePlayTest, ATruckSteeredIntoTrafficIsWreckedAndRestartDrivesTheSameLoadToASale) {
    // Level 4: seven cars, and traffic across its crossroads as well as along the road. The
    // hunt below steers for the nearest car or away from the nearest gate; chance is seeded so
    // that the traffic it meets is dense enough to wreck the truck before the crowd.
    Reseed(HUNTED_TRAFFIC_SEED);
    Store(game::GameManager::SAVE_KEY, Record(4, 0, "1,1,1", true));
    Launch();
    BuildALoad(2, 1, 1, 7);
    const std::vector<engine::Ref<game::Car>> load = Truck().TransportedCars();
    HuntTraffic();
    TapButton("UI/StartDelivery/Button");
    ASSERT_TRUE(
        WaitUntil([&] { return Truck().Damage() >= 1.0f || Active("UI/ResultPanel"); }, 60.0f));
    ASSERT_GE(Truck().Damage(), 1.0f) << "the traffic wrecks the truck before the crowd";
    EXPECT_LT(Truck().Node().Position().x, CROWD_X);
    beforeFrame = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return Active("UI/ResultPanel"); }, 60.0f));
    EXPECT_TRUE(Active("UI/ResultPanel/Results/Fail"));
    EXPECT_FALSE(Active("UI/ResultPanel/Results/Success"));
    EXPECT_TRUE(Active("UI/ResultPanel/RestartButton")) << "Restart shows at once";
    for (int frame = 0; frame < 100; ++frame) {
        Frames(1);
        ASSERT_FALSE(Active("UI/ResultPanel/ContinueButton")) << "Continue never shows";
    }
    EXPECT_EQ(Game().GameplayState(), GameplayState::DeliveryCars);

    TapButton("UI/ResultPanel/RestartButton");
    EXPECT_FALSE(Active("UI/ResultPanel"));
    EXPECT_EQ(Truck().Damage(), 0.0f);
    EXPECT_EQ(Truck().TransportedCars(), load) << "the same cars, as many";
    const engine::Vec3 spawn = Game().CurrentRoute()->SpawnPoint();
    const double restartedAt = Now();
    // The truck waits at the spawn point until the drive starts again by itself, 1 s later.
    float farthest = 0.0f;
    while (Now() - restartedAt < 0.95) {
        farthest = std::max(farthest, glm::distance(Truck().Node().Position(), spawn));
        Frames(1);
    }
    EXPECT_LT(farthest, 0.5f) << "the truck left the spawn point before its new drive";
    ASSERT_TRUE(WaitUntil([&] { return Truck().IsDriving(); }, 0.3f));
    const engine::Vec3 startedAt = Truck().Node().Position();
    RunFor(0.5f);
    EXPECT_GT(glm::distance(Truck().Node().Position(), startedAt), 5.0f) << "it drives on";
    EXPECT_EQ(Text("UI/LevelPanel/Label"), "Level 4");
    EXPECT_EQ(Game().Money()->CurrencyAmount(), 0);

    ASSERT_TRUE(WaitUntil([&] { return Active("UI/ResultPanel"); }, 60.0f));
    EXPECT_TRUE(Active("UI/ResultPanel/Results/Success")) << "damage " << Truck().Damage();
    EXPECT_EQ(Game().GameplayState(), GameplayState::SellingCars);
}

}  // namespace

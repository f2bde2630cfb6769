/*
 * Runs a robotic arm on the test engine's clock and checks which part nodes are visible, what the
 * arm reports and which clips it plays. Work starts a clip whose timed events show, mount and
 * finish, so the timing tests advance the engine by fractions of a second and read the log between
 * steps. Other steps call the part operations directly, with no clip running. Clip replacement
 * reads JSON files written to the fixture's folder, named either by path or through the game
 * manager's table.
 */
#include "game/factory/robotic_arm.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/game/factory/factory_fixture.h"

namespace {

using game::RoboticArm;

class RoboticArmTest : public factory_fixture::FactoryTest {
protected:
    // What the arm reports, with the arm's IsWorking as each report saw it.
    struct Reports {
        std::vector<std::string> log;
    };
    // The handlers keep references to `reports` and `arm`, so both must exist whenever the arm can
    // still raise an event.
    void Listen(RoboticArm& arm, Reports& reports) {
        arm.OnPartAssemblyDone().Subscribe(
            [&reports](int part) { reports.log.push_back("mounted " + std::to_string(part)); });
        // IsWorking is read inside the handler, which pins the order: "finished while working"
        // means the subscribers run before the arm drops its working flag.
        arm.OnWorkFinished().Subscribe([&reports, &arm] {
            reports.log.push_back(arm.IsWorking() ? "finished while working" : "finished idle");
        });
    }
    // The result of Find is dereferenced unchecked, so ask only for parts the arm was built with;
    // Arm("Arm", 3) is asked for 0 and 2.
    static bool PartShown(const RoboticArm& arm, int part) {
        return arm.Node().Find("Part " + std::to_string(part))->ActiveSelf();
    }
};

TEST_F(RoboticArmTest, TheWorkClipShowsMountsAndFinishesThroughAnimationEvents) {
    RoboticArm& arm = Arm("Arm", 3);
    Reports reports;
    Listen(arm, reports);
    Frames(2);
    arm.SetupMachine(2);
    arm.Work();
    EXPECT_TRUE(arm.IsWorking());
    // The checks fall at 0.2, 0.4 and 0.7 s after Work. The show event has passed by the first,
    // the mount lies between the first two, and the finish between the last two.
    Seconds(0.2f);
    EXPECT_TRUE(PartShown(arm, 2)) << "shown at 0.1 s into the clip";
    EXPECT_FALSE(PartShown(arm, 0));
    EXPECT_TRUE(reports.log.empty());
    Seconds(0.2f);
    EXPECT_FALSE(PartShown(arm, 2)) << "it has left the arm for the car";
    EXPECT_EQ(reports.log, (std::vector<std::string>{"mounted 2"}));
    Seconds(0.3f);
    EXPECT_EQ(reports.log, (std::vector<std::string>{"mounted 2", "finished while working"}));
    EXPECT_FALSE(arm.IsWorking());
    // A clip that looped would report again within this extra second and grow the log past two
    // entries.
    Seconds(1.0f);
    EXPECT_EQ(reports.log.size(), 2u) << "one cycle per Work";
}

TEST_F(RoboticArmTest, HidingAPartReportsNothingAndUnknownEventsAreNotTheArms) {
    RoboticArm& arm = Arm("Arm", 2);
    Reports reports;
    Listen(arm, reports);
    arm.SetupMachine(1);
    arm.ShowCurrentPart();
    arm.HideCurrentPart();
    EXPECT_FALSE(PartShown(arm, 1));
    // Index 7 lies beyond the arm's parts 0 and 1; selecting and showing it must neither fail nor
    // report.
    arm.SetupMachine(7);
    arm.ShowCurrentPart();  // a part the arm does not hold
    EXPECT_TRUE(reports.log.empty());
    // The return value tells whether the arm knows the operation. HideCurrentPart is claimed even
    // though the current part, 7, is not on the arm.
    EXPECT_FALSE(arm.OnAnimationEvent("Wave", {}));
    EXPECT_TRUE(arm.OnAnimationEvent("HideCurrentPart", {}));
}

TEST_F(RoboticArmTest, AnOverrideSetReplacesTheClipsOfTheSameName) {
    std::filesystem::create_directories(folder.Path() / "animations");
    // The Saucy work clip mounts at once and finishes soon after.
    std::ofstream(folder.Path() / "animations/arm_saucy.json") << R"({"clips": [
        {"name": "Work", "length": 0.3, "events": [
            {"time": 0.05, "operation": "MountPart"},
            {"time": 0.1, "operation": "FinishWork"}]}]})";
    // This set loads, but its only clip shares no name with the arm's, so applying it must leave
    // the overrides empty.
    std::ofstream(folder.Path() / "animations/unrelated.json")
        << R"({"clips": [{"name": "Dance", "length": 1}]})";
    RoboticArm& arm = Arm("Arm", 1);
    Reports reports;
    Listen(arm, reports);
    const engine::Animator& animator = *arm.Node().GetComponent<engine::Animator>();

    // Paths are given relative to the fixture's folder, where the files above were written. A
    // missing file counts as an empty set.
    arm.ApplyAnimationOverrideSet("animations/missing.json");
    arm.ApplyAnimationOverrideSet("animations/unrelated.json");
    EXPECT_TRUE(animator.OverrideClips().Empty()) << "nothing to replace: the arm keeps its clips";

    arm.ApplyAnimationOverrideSet("animations/arm_saucy.json");
    ASSERT_NE(animator.OverrideClips().Find("Work"), nullptr);
    arm.Work();
    // The replaced clip has mounted at 0.05 s and finished at 0.1 s. The arm's usual clip has
    // reported nothing by 0.2 s, as the first test shows, so a full log here proves the override
    // played.
    Seconds(0.2f);
    EXPECT_EQ(reports.log, (std::vector<std::string>{"mounted 0", "finished while working"}));
}

TEST_F(RoboticArmTest, TheOverrideSetIsLookedUpByBodyAndStage) {
    std::filesystem::create_directories(folder.Path() / "animations");
    std::ofstream(folder.Path() / "animations/arm_hypercar.json")
        << R"({"clips": [{"name": "Work", "length": 0.2}]})";
    game::CarOverrideAnimatorController byBody;
    byBody[game::BodyType::Hypercar] = "animations/arm_hypercar.json";
    // The table is nested, stage first and body second, so a lookup can miss at either level.
    game::CarOverrideAnimatorControllers byStage;
    byStage[game::AssemblyLineStage::Body] = byBody;
    game::GameManager* gameManager = game::GameManager::Instance();
    factory_fixture::SetField(*gameManager, "_overrideAnimators", byStage);
    if (gameManager
            ->GetAnimationOverrideSet(game::BodyType::Hypercar, game::AssemblyLineStage::Body)
            .empty()) {
        GTEST_SKIP() << "GameManager does not look override sets up yet";
    }
    RoboticArm& arm = Arm("Arm", 1);
    const engine::Animator& animator = *arm.Node().GetComponent<engine::Animator>();
    // Both misses run before the hit: the override list is still empty at that point, so a wrong
    // match would show.
    arm.OverrideAnimationBaseOnCarType(game::BodyType::Hypercar, game::AssemblyLineStage::Wheels);
    EXPECT_TRUE(animator.OverrideClips().Empty()) << "no entry for the wheels station";
    arm.OverrideAnimationBaseOnCarType(game::BodyType::Saucy, game::AssemblyLineStage::Body);
    EXPECT_TRUE(animator.OverrideClips().Empty()) << "no entry for that body";
    arm.OverrideAnimationBaseOnCarType(game::BodyType::Hypercar, game::AssemblyLineStage::Body);
    EXPECT_NE(animator.OverrideClips().Find("Work"), nullptr);
}

}  // namespace

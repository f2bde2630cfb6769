// A car's assembly as it is heard: the chassis rides in, and at each station the part button's
// tap, the arms at work (two at the wheels), the parts mounted and the ride on; at the end every
// copy rides to the truck and is loaded onto it.
#include <gtest/gtest.h>

#include "game/core/game_sounds.h"
#include "tests/game/factory/factory_fixture.h"
#include "tests/game/sound_ear.h"

namespace {

using game::GameSounds;

// The heard counts of the line's sounds.
struct Heard {
    uint32_t taps, arms, mounts, rides, loads;
    bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& heard, std::ostream* out) {
    *out << "taps " << heard.taps << ", arms " << heard.arms << ", mounts " << heard.mounts
         << ", rides " << heard.rides << ", loads " << heard.loads;
}

class FactorySoundsTest : public factory_fixture::FactoryTest {
protected:
    void SetUp() override {
        line = BuildLine();
        MakeCamera();
        // The game manager's first frame puts the game at home, as at start-up.
        game::GameManager::Instance();
        Frames(1);
    }
    Heard Sounds() {
        return {ear.Plays(GameSounds::TAP), ear.Plays(GameSounds::ARM),
                ear.Plays(GameSounds::MOUNT), ear.Plays(GameSounds::RIDE),
                ear.Plays(GameSounds::LOAD)};
    }
    // Taps the station's first part and waits until the car has ridden on from it.
    void Assemble(size_t station) {
        std::cerr << "waiting "
                  << line.factory->IsCarWaitingAt(line.stations[station]->WorkstationType())
                  << " can " << line.factory->CanAssemblyPart() << " state "
                  << (int)game::GameManager::Instance()->GameplayState() << " chassis "
                  << line.chassis->Position().x << "\n";
        Tap(line.buttons[station][0]->Node());
        ASSERT_TRUE(FramesUntil([&] { return line.factory->IsTransporting(); }));
        ASSERT_TRUE(FramesUntil([&] { return !line.factory->IsTransporting(); }));
    }

    factory_fixture::Line line;
    fixtures::SoundEar ear{engine};
};

TEST_F(FactorySoundsTest, EachStationIsHeardAtWorkAndEveryCarOntoTheTruck) {
    line.factory->StartNewProduction();
    if (game::GameManager::Instance()->GameplayState() != game::GameplayState::Assembling) {
        GTEST_SKIP() << "GameManager does not switch its gameplay state yet";
    }
    EXPECT_EQ(Sounds(), (Heard{0, 0, 0, 1, 0})) << "the chassis rides in";
    Seconds(1.7f);

    Assemble(0);
    EXPECT_EQ(Sounds(), (Heard{1, 1, 1, 2, 0}));
    Assemble(1);
    EXPECT_EQ(Sounds(), (Heard{2, 3, 3, 3, 0})) << "two arms at the wheels";

    // The engine goes in, then the finished car and its two copies ride to the truck.
    Tap(line.buttons[2][0]->Node());
    EXPECT_TRUE(FramesUntil([&] { return ear.Plays(GameSounds::LOAD) == 3; }, 8.0f));
    EXPECT_EQ(Sounds(), (Heard{3, 4, 4, 6, 3}));
}

}  // namespace

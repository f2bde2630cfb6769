// The touch files kept in docs/replays/ for the README's pictures (scripts/screenshot.sh) still
// play what they were recorded for, through the game's input with the seed docs/replays/replays.txt
// gives them: a first level finished and sold, with a checkpoint and the crowd on the way; and a
// careless drive that wrecks the truck before the retry sells. When a change to the game breaks
// one, `scripts/screenshot.sh --record` records them again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/input/screen.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using app::GameApp;

const std::filesystem::path REPLAYS =
    std::filesystem::path(CARFACTORY_ASSETS_DIR).parent_path() / "docs" / "replays";

struct Replay {
    std::string name;
    uint64_t seed = 0;
    std::string driving;
};

std::vector<Replay> KeptReplays() {
    std::ifstream list(REPLAYS / "replays.txt");
    std::vector<Replay> replays;
    for (std::string line; std::getline(list, line);) {
        Replay replay;
        if (line.empty() || line[0] == '#' ||
            !(std::istringstream(line) >> replay.name >> replay.seed >> replay.driving)) {
            continue;
        }
        replays.push_back(replay);
    }
    return replays;
}

// The game time of the first trace line saying `what` (from the start of its text), or -1.
double FirstAt(const std::string& trace, const std::string& what) {
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const size_t space = line.find(' ');
        if (line.rfind("t=", 0) == 0 && space != std::string::npos &&
            line.compare(space + 1, what.size(), what) == 0) {
            return std::stod(line.substr(2, space - 2));
        }
    }
    return -1.0;
}

class KeptReplaysTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Screen::Reset(); }

    std::string Play(const Replay& replay) {
        app::RunOptions options;
        options.headless = true;
        options.seed = replay.seed;
        options.inputPath = (REPLAYS / (replay.name + ".json")).string();
        options.savePath = (folder.Path() / (replay.name + ".json")).string();
        options.trace = true;
        options.seconds = 120.0;
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(GameApp(CARFACTORY_ASSETS_DIR, out, err).Run(options), GameApp::EXIT_OK)
            << err.str();
        return out.str();
    }

    fixtures::TempFolder folder;
};

TEST_F(KeptReplaysTest, EachReplayStillPlaysTheMomentsItWasRecordedFor) {
    const std::vector<Replay> replays = KeptReplays();
    ASSERT_EQ(replays.size(), 2u) << "a level played well and a wrecked one";
    for (const Replay& replay : replays) {
        SCOPED_TRACE(replay.name);
        const std::string trace = Play(replay);
        const double assembling = FirstAt(trace, "state Assembling");
        const double loading = FirstAt(trace, "state LoadingCars");
        const double crowd = FirstAt(trace, "crowd passed");
        const double sold = FirstAt(trace, "panel success");
        EXPECT_GT(assembling, 0.0) << trace;
        EXPECT_GT(loading, assembling) << trace;
        EXPECT_GT(crowd, loading) << trace;
        EXPECT_GT(sold, crowd) << "the level is finished and sold\n" << trace;
        EXPECT_GT(FirstAt(trace, "state Home"), 0.0) << trace;
        if (replay.driving == "careless") {
            const double hit = FirstAt(trace, "damage 0.");
            const double wrecked = FirstAt(trace, "panel fail");
            EXPECT_GT(hit, loading) << "a hit by traffic\n" << trace;
            EXPECT_GT(wrecked, hit) << "the truck is wrecked before the retry sells\n" << trace;
            EXPECT_GT(sold, wrecked) << trace;
        } else {
            EXPECT_GT(FirstAt(trace, "damage -"), loading) << "a checkpoint on the way\n" << trace;
            EXPECT_LT(FirstAt(trace, "panel fail"), 0.0) << trace;
        }
    }
}

}  // namespace

// The built-in player on the game's own scene: it completes levels through the touch path, and a
// recording of its run, replayed with the same seed, plays the very same game (the same trace,
// the same saved record). Until the game scene has its game manager there is nothing to play and
// these tests are skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "engine/input/screen.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using app::GameApp;

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The trace's lines ("t=..."), without the autoplayer's and the run's own.
std::string TraceLines(const std::string& out) {
    std::istringstream lines(out);
    std::string trace;
    for (std::string line; std::getline(lines, line);) {
        // With a start position of 0, rfind can match only at the very beginning, so "level 1:
        // ..." and "ran ... frames" lines are dropped. The newline that getline strips is put
        // back.
        if (line.rfind("t=", 0) == 0) {
            trace += line + "\n";
        }
    }
    return trace;
}

class GameAppAutoplayTest : public ::testing::Test {
protected:
    // The screen is static state that outlives the app, so what a run set there must not reach the
    // next test.
    void TearDown() override { engine::Screen::Reset(); }

    int Run(const app::RunOptions& options) {
        // One test runs the app twice and compares the two outputs, so the streams must hold only
        // the latest run's text.
        out.str("");
        err.str("");
        return GameApp(CARFACTORY_ASSETS_DIR, out, err).Run(options);
    }
    app::RunOptions Autoplay(int levels, const char* save) const {
        app::RunOptions options;
        options.headless = true;
        options.autoplay = true;
        options.levels = levels;
        options.seed = 3;
        options.savePath = (folder.Path() / save).string();
        return options;
    }
    // Looks at the error text of the last Run, so it is asked after that run and before another
    // one clears it.
    bool NoGameYet() const {
        return err.str().find("the scene has no GameManager") != std::string::npos;
    }

    fixtures::TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(GameAppAutoplayTest, CompletesLevelsAndReportsEach) {
    const int status = Run(Autoplay(2, "preferences.json"));
    // Asked before the exit status is checked, because a scene without a GameManager also ends the
    // run with a failing status.
    if (NoGameYet()) {
        GTEST_SKIP() << "the game scene has no game manager yet";
    }
    ASSERT_EQ(status, GameApp::EXIT_OK) << err.str() << out.str();
    const std::regex line(
        "level ([12]): parts body=\\d wheels=\\d engine=\\d, car price \\d+, cars (\\d), "
        "damage -?[0-9.]+, income \\d+, money \\d+, upgrades \\d+, restarts \\d+\n");
    const std::string text = out.str();
    // The iterator refers into both the text and the pattern, so both are named variables that
    // outlive it.
    std::sregex_iterator found(text.begin(), text.end(), line);
    ASSERT_NE(found, std::sregex_iterator()) << text;
    EXPECT_EQ((*found)[1], "1");
    EXPECT_EQ((*found)[2], "3") << "three cars at level 1";
    ASSERT_NE(++found, std::sregex_iterator()) << text;
    EXPECT_EQ((*found)[1], "2");
    EXPECT_EQ((*found)[2], "5") << "five at level 2";
    EXPECT_NE(text.find("autoplay: 2 levels completed in "), std::string::npos) << text;
    // The record is JSON kept as a string inside the JSON file, so its quotes appear with
    // backslashes.
    EXPECT_NE(ReadFile(folder.Path() / "preferences.json").find(R"(\"currentLevel\":3)"),
              std::string::npos)
        << "the player's record, where --save said, is on level 3";
}

TEST_F(GameAppAutoplayTest, ARecordedRunReplayedWithItsSeedPlaysTheSameGame) {
    app::RunOptions played = Autoplay(1, "played.json");
    played.trace = true;
    played.recordPath = (folder.Path() / "touches.json").string();
    const int status = Run(played);
    if (NoGameYet()) {
        GTEST_SKIP() << "the game scene has no game manager yet";
    }
    ASSERT_EQ(status, GameApp::EXIT_OK) << err.str();
    // Taken now, since the next Run empties the stream.
    const std::string playedTrace = TraceLines(out.str());
    std::smatch frames;
    // The match refers into the searched string and is read again further down, so it needs a
    // named copy of the output.
    const std::string summary = out.str();
    ASSERT_TRUE(std::regex_search(summary, frames, std::regex("ran (\\d+) frames"))) << summary;

    app::RunOptions replay;
    replay.headless = true;
    replay.seed = played.seed;
    replay.trace = true;
    replay.inputPath = played.recordPath;
    // The replay has no autoplayer to end it when the level is done, so it runs the number of
    // frames the first run reported.
    replay.frames = std::stoll(frames[1]);
    replay.savePath = (folder.Path() / "replayed.json").string();
    ASSERT_EQ(Run(replay), GameApp::EXIT_OK) << err.str();
    EXPECT_EQ(TraceLines(out.str()), playedTrace);
    // Two traces with no play in them would be equal too, so the level's success must show.
    EXPECT_NE(playedTrace.find("panel success"), std::string::npos) << playedTrace;
    EXPECT_EQ(ReadFile(replay.savePath), ReadFile(played.savePath));
}

}  // namespace

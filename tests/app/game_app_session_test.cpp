// Runs of carfactory with touch files, recordings, the trace, the save location and the built-in
// player, in-process on small scenes of tests/app/fixtures: faults are refused before the run with
// the file and the entry, touches go through the input path, and the autoplayer plays the real
// game's home screen through taps and gives up cleanly on a level it cannot finish.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/touch_script.h"
#include "engine/input/screen.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using app::GameApp;

// Starts from this source's path as the compiler was given it, so the fixtures are found from any
// working directory only when that path is absolute.
std::filesystem::path Fixture(const char* name) {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
}

// Copies the characters unformatted, whitespace included, so two files can be compared exactly. A
// file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Tests take Options for a fixture scene, change what they need and Run it; out and err then hold
// the app's text. The streams add up over several runs unless a test clears them.
class GameAppSessionTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Screen::Reset(); }

    // Saves go to preferences.json in the test's own folder, so a record put there with Write
    // beforehand is the one the run starts from.
    app::RunOptions Options(const char* scene) const {
        app::RunOptions options;
        options.headless = true;
        options.scenePath = Fixture(scene).string();
        options.savePath = (folder.Path() / "preferences.json").string();
        return options;
    }
    std::filesystem::path Write(const char* name, const std::string& text) const {
        const std::filesystem::path file = folder.Path() / name;
        // The temporary stream closes at the end of this statement, so the text is complete before
        // the path is returned. An existing file is replaced, which lets a loop reuse one name.
        std::ofstream(file) << text;
        return file;
    }
    int Run(const app::RunOptions& options) {
        return GameApp(CARFACTORY_ASSETS_DIR, out, err).Run(options);
    }

    fixtures::TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(GameAppSessionTest, ABrokenTouchFileStopsTheRunNamingTheFileAndTheEntry) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // Entries count from 0: in the first case the tap is good and the swipe after it, /events/1,
    // has no end point.
    const Case cases[] = {
        {R"({"events": [{"at": 1, "tap": [1, 2]}, {"at": 2, "swipe": {"from": [1, 2]}}]})",
         "input.json: /events/1/swipe: needs \"to\""},
        {R"({"events": [{"at": 1, "tapObject": "Factory/X"}]})",
         "input.json: /events/0/tapObject: no object 'Factory/X'"},
        {"not json", "input.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        out.str("");
        err.str("");
        app::RunOptions options = Options("touch_scene.json");
        options.frames = 10;
        options.inputPath = Write("input.json", c.text).string();
        EXPECT_EQ(Run(options), GameApp::EXIT_BAD_DATA) << c.text;
        // The 10 is the length of "input.json": cutting it leaves the folder with its separator,
        // and the fault text brings the file name back.
        EXPECT_NE(
            err.str().find("carfactory: " +
                           options.inputPath.substr(0, options.inputPath.size() - 10) + c.fault),
            std::string::npos)
            << err.str();
        EXPECT_EQ(out.str().find("ran "), std::string::npos) << "no frame ran: " << out.str();
    }
    app::RunOptions missing = Options("touch_scene.json");
    missing.inputPath = (folder.Path() / "none.json").string();
    EXPECT_EQ(Run(missing), GameApp::EXIT_BAD_DATA);
    EXPECT_NE(err.str().find("none.json: cannot read the file"), std::string::npos) << err.str();
}

TEST_F(GameAppSessionTest, ATouchFileIsPlayedThroughTheInputRecordedAndTraced) {
    app::RunOptions options = Options("touch_scene.json");
    options.seconds = 1.0;
    options.width = 540;
    options.height = 960;
    options.trace = true;
    // The entries are not in time order but the recording is, so the tap at 0.1 comes back as
    // event 0, the button at 0.3 as event 1 and the swipe at 0.5 as event 2.
    options.inputPath = Write("input.json", R"({"events": [
        {"at": 0.5, "swipe": {"from": [100, 900], "to": [500, 900], "seconds": 0.2}},
        {"at": 0.1, "tap": [300, 400], "seconds": 0.05},
        {"at": 0.3, "tapButton": "Canvas/Button"}]})")
                            .string();
    options.recordPath = (folder.Path() / "recorded.json").string();
    ASSERT_EQ(Run(options), GameApp::EXIT_OK) << err.str();
    // What reached the input is what was asked, the button found at its centre.
    const app::TouchScriptResult recorded = app::TouchScript::Read(options.recordPath);
    ASSERT_TRUE(recorded.Ok()) << recorded.error;
    ASSERT_EQ(recorded.events.size(), 3u);
    EXPECT_EQ(recorded.events[0].at, 0.1);
    EXPECT_EQ(recorded.events[0].from, glm::dvec2(300, 400));
    EXPECT_EQ(recorded.events[0].seconds, 0.05);
    // The button's tap is recorded as a plain tap at a point, so a replay need not look the button
    // up.
    EXPECT_EQ(recorded.events[1].kind, app::TouchKind::Tap);
    EXPECT_EQ(recorded.events[1].from, glm::dvec2(540, 192));
    EXPECT_EQ(recorded.events[2].kind, app::TouchKind::Swipe);
    EXPECT_EQ(recorded.events[2].to, glm::dvec2(500, 900));
    EXPECT_TRUE(recorded.events[2].path.empty()) << "a straight swipe needs no points";
    // The trace shows each touch when it ends.
    const std::string trace = out.str();
    // At 60 frames a second the first tap's end, 0.1 + 0.05 = 0.15 s, is frame 9 and shows at
    // frame 10, 0.167 s; the swipe's end, 0.7 s, is frame 42 and shows at frame 43, 0.717 s.
    EXPECT_NE(trace.find("t=0.167 tap 300 400\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("t=0.333 tap 540 192\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("t=0.717 swipe 100 900 to 500 900 0.2\n"), std::string::npos) << trace;
    // Replaying the recording records it again, unchanged.
    app::RunOptions replay = Options("touch_scene.json");
    replay.seconds = 1.0;
    replay.inputPath = options.recordPath;
    replay.recordPath = (folder.Path() / "again.json").string();
    ASSERT_EQ(Run(replay), GameApp::EXIT_OK) << err.str();
    EXPECT_EQ(ReadFile(replay.recordPath), ReadFile(options.recordPath));
}

TEST_F(GameAppSessionTest, PathsThatCannotBeUsedAreRefusedBeforeTheRun) {
    app::RunOptions record = Options("touch_scene.json");
    record.recordPath = (folder.Path() / "no" / "recorded.json").string();
    // The folder "no" was never made. An unusable output path ends with the usage status, unlike a
    // fault in the touch file, which ends with bad data.
    EXPECT_EQ(Run(record), GameApp::EXIT_USAGE);
    EXPECT_NE(err.str().find("cannot write the recording"), std::string::npos) << err.str();
    app::RunOptions save = Options("touch_scene.json");
    save.savePath = folder.Path().string();
    EXPECT_EQ(Run(save), GameApp::EXIT_USAGE);
    EXPECT_NE(err.str().find("is a folder; give the path of the preferences file"),
              std::string::npos)
        << err.str();
    // Nothing clears out in this test, so the one check covers both runs.
    EXPECT_EQ(out.str().find("ran "), std::string::npos) << out.str();
}

TEST_F(GameAppSessionTest, TheAutoplayerNeedsAGameToPlay) {
    app::RunOptions options = Options("touch_scene.json");
    options.autoplay = true;
    EXPECT_EQ(Run(options), GameApp::EXIT_AUTOPLAY_FAILED);
    EXPECT_NE(err.str().find("autoplay: the scene has no GameManager"), std::string::npos)
        << err.str();
}

TEST_F(GameAppSessionTest, TheAutoplayerBuysUpgradesThroughTapsAndGivesUpOnALevelItCannotPlay) {
    // A player on level 2 with 1000 to spend; the scene has no level route, so Play is refused.
    Write("preferences.json", R"({"player_save": "{\"currentLevel\":2,\"moneyAmount\":1000,)"
                              R"(\"workstationLevels\":[1,1],\"hasFinishedTutorial\":true}"})");
    app::RunOptions options = Options("home_scene.json");
    options.autoplay = true;
    options.trace = true;
    // Caps the game time spent on one level; with Play refused, this is what ends the run.
    options.autoplayLevelSeconds = 5.0;
    EXPECT_EQ(Run(options), GameApp::EXIT_AUTOPLAY_FAILED);
    EXPECT_NE(err.str().find("autoplay: level 2 did not finish within 5 s of game time (state "
                             "Home)\n"),
              std::string::npos)
        << err.str();
    const std::string trace = out.str();
    EXPECT_NE(trace.find("t=0.017 state Home\nt=0.017 level 2\nt=0.017 money 1000\n"),
              std::string::npos)
        << trace;
    // The cheapest upgrade each time (the first station on a tie): body 100, wheels 150, body 200,
    // body 300; then 250 buys nothing more.
    const char* money[] = {"money 900\n", "money 750\n", "money 550\n", "money 250\n"};
    // Each search starts at the previous find, so the amounts must appear in this order; once one
    // is missing, at is npos and the later searches fail too.
    size_t at = 0;
    for (const char* line : money) {
        at = trace.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << " in\n" << trace;
    }
    // Body was bought three times, from 1 to 4, and wheels once, from 1 to 2. The trace prints the
    // record with plain quotes, while the file holds it escaped inside a string.
    EXPECT_NE(trace.find("save {\"currentLevel\":2,\"moneyAmount\":250,\"workstationLevels\":"
                         "[4,2],\"hasFinishedTutorial\":true}"),
              std::string::npos)
        << trace;
    // The colon matters: "level 2" without it is in the trace from the first frame, while the
    // completion report has it.
    EXPECT_EQ(trace.find("level 2:"), std::string::npos) << "no level was completed";
    // The game saved where --save said.
    EXPECT_NE(ReadFile(options.savePath).find(R"(\"moneyAmount\":250)"), std::string::npos);
}

}  // namespace

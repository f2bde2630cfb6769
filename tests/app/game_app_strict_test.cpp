// Strict runs of the game, in-process: every name a scene uses is checked when it loads, and
// with --strict anything logged during the run fails it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "engine/input/screen.h"
#include "tests/fixtures/temp_folder.h"

namespace {

// Each test writes a small scene, runs the whole game on it without a window for three frames, and
// judges the run by its exit code and the text it left in the error stream. RunScene wraps the
// given object JSON in a scene file inside the fixture's temporary folder and hands both streams
// to the game. The streams gather text across every run within one test, so a test that runs twice
// must clear them if it needs to tell the runs apart.
class GameAppStrictTest : public ::testing::Test {
protected:
    // The screen's state is static and outlives the game object, so it is put back here before
    // another test in the same process sees it.
    void TearDown() override { engine::Screen::Reset(); }

    // `objects` is the inside of the JSON array, so several objects need commas between them. A
    // second call in one test overwrites the same scene.json.
    int RunScene(std::string_view objects, bool strict = true) {
        const std::filesystem::path scene = folder.Path() / "scene.json";
        // The stream is a temporary: it flushes and closes at the end of this statement, so the
        // file is complete before the game opens it.
        std::ofstream(scene) << R"({"objects": [)" << objects << "]}";
        app::RunOptions options;
        options.headless = true;
        options.strict = strict;
        options.frames = 3;
        options.scenePath = scene.string();
        return app::GameApp(CARFACTORY_ASSETS_DIR, out, err).Run(options);
    }

    fixtures::TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
};

// `label` becomes part of the test's name, so it must be unique and hold only letters and digits.
// `path` leads to the bad value inside the scene, and `fault` is the text expected right after it.
struct UnknownName {
    const char* label;
    const char* objects;
    const char* path;
    const char* fault;
};

class GameAppUnknownNameTest : public GameAppStrictTest,
                               public ::testing::WithParamInterface<UnknownName> {};

TEST_P(GameAppUnknownNameTest, FailsTheLoadNamingFilePathAndName) {
    const UnknownName& c = GetParam();
    // Not strict, so the exit code comes from the failed load itself and not from the check on
    // logged messages.
    EXPECT_EQ(RunScene(c.objects, false), app::GameApp::EXIT_BAD_DATA);
    // The three parts must stand together: the Mesh case looks for "scene.json:
    // /objects/0/mesh/mesh: unknown mesh 'cube'".
    EXPECT_NE(err.str().find("scene.json: " + std::string(c.path) + ": " + c.fault),
              std::string::npos)
        << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameAppUnknownNameTest,
    ::testing::Values(
        UnknownName{"Material", R"({"name": "A", "mesh": {"mesh": "box", "material": "Bellt"}})",
                    "/objects/0/mesh/material", "unknown material \"Bellt\""},
        UnknownName{"Mesh", R"({"name": "A", "mesh": {"mesh": "cube"}})", "/objects/0/mesh/mesh",
                    "unknown mesh 'cube'"},
        UnknownName{
            "Sprite",
            R"({"name": "A", "components": [{"type": "Image", "fields": {"sprite": "circel"}}]})",
            "/objects/0/components/0/fields/sprite", "no sprite \"circel\""},
        UnknownName{
            "Font",
            R"({"name": "A", "components": [{"type": "TextLabel", "fields": {"font": "Comic"}}]})",
            "/objects/0/components/0/fields/font", "unknown font \"Comic\""},
        UnknownName{"Controller",
                    R"({"name": "A", "components": [
                        {"type": "Animator", "fields": {"controller": "animations/none.json"}}]})",
                    "/objects/0/components/0/fields/controller", "animations/none.json"},
        UnknownName{"PartButtonColour",
                    R"({"name": "A", "components": [
                        {"type": "CarPartButton", "fields": {"_selectedColor": "Gren"}}]})",
                    "/objects/0/components/0/fields/_selectedColor", "unknown material \"Gren\""},
        UnknownName{"SelectedStationFloor",
                    R"({"name": "A", "components": [
                        {"type": "Workstation", "fields": {"_selectedMaterial": "Glod"}}]})",
                    "/objects/0/components/0/fields/_selectedMaterial",
                    "unknown material \"Glod\""},
        UnknownName{"Template", R"({"template": "templates/wheels.json"})", "/objects/0/template",
                    "templates/wheels.json"},
        UnknownName{"MaterialInAnOverride",
                    R"({"template": "templates/wheels/basic.json",
                        "overrides": {"Tire": {"mesh": {"material": "Tyre"}}}})",
                    "/objects/0/overrides/Tire/mesh/material", "unknown material \"Tyre\""}),
    [](const ::testing::TestParamInfo<UnknownName>& info) { return info.param.label; });

TEST_F(GameAppStrictTest, AWarningDuringAStrictRunFailsItAfterPrintingIt) {
    // A non-positive font size is replaced with a warning when the label reads it.
    const char* objects =
        R"({"name": "A", "components": [{"type": "TextLabel", "fields": {"fontSize": -3}}]})";
    // The lenient run must succeed first; otherwise the strict failure below could come from a
    // scene that does not load at all.
    ASSERT_EQ(RunScene(objects, false), app::GameApp::EXIT_OK) << err.str();
    // Without this the warning printed by the first run would satisfy the search below.
    err.str("");
    EXPECT_EQ(RunScene(objects, true), app::GameApp::EXIT_BAD_DATA);
    EXPECT_NE(err.str().find("[warning] TextLabel"), std::string::npos) << err.str();
    // The count is part of the match, so a second logged warning or error would fail this too.
    EXPECT_NE(err.str().find("--strict: 1 warning or error was logged"), std::string::npos)
        << err.str();
}

TEST_F(GameAppStrictTest, TheGameSceneAndItsTemplatesRunStrictlyClean) {
    EXPECT_EQ(RunScene(R"({"template": "templates/cars/saucy.json"})"), app::GameApp::EXIT_OK)
        << err.str();
    // No scene path is set here, so the game runs the scene it picks by default.
    app::RunOptions options;
    options.headless = true;
    options.strict = true;
    options.frames = 3;
    EXPECT_EQ(app::GameApp(CARFACTORY_ASSETS_DIR, out, err).Run(options), app::GameApp::EXIT_OK)
        << err.str();
    // The social network's start-up hook reports itself; nothing may warn or fail.
    EXPECT_EQ(err.str().find("[warning]"), std::string::npos) << err.str();
    // The error stream was not cleared between the two runs, so these searches cover the
    // template's run as well.
    EXPECT_EQ(err.str().find("[error]"), std::string::npos) << err.str();
}

}  // namespace

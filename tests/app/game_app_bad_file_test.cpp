// Runs given something other than a scene file: a folder, a device, a FIFO with no writer, a
// file that cannot be read. Each ends at once with exit status 1 and a message naming the path
// and what it is, never with a hang or an uncaught exception.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "engine/input/screen.h"
#include "tests/fixtures/temp_folder.h"

namespace {

class GameAppBadFileTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Screen::Reset(); }

    fixtures::TempFolder folder;
};

TEST_F(GameAppBadFileTest, ASceneOrTemplateThatIsNoFileEndsTheRunWithAMessage) {
    const std::filesystem::path fifo = folder.Path() / "scene.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string scene;
        std::string templatePath;
        std::string message;
    } rows[] = {
        {folder.Path().string(), "",
         "cannot load the scene: " + folder.Path().string() + ": is a folder, not a file"},
        {"/dev/zero", "", "cannot load the scene: /dev/zero: is not a regular file"},
        {fifo.string(), "", "cannot load the scene: " + fifo.string() + ": is not a regular file"},
        {"/proc/self/mem", "", "cannot load the scene: /proc/self/mem: cannot read the file"},
        {"", "templates", "cannot load the template: templates: is a folder, not a file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scene + row.templatePath);
        app::RunOptions options;
        options.headless = true;
        options.frames = 1;
        options.scenePath = row.scene;
        options.templatePath = row.templatePath;
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(app::GameApp(CARFACTORY_ASSETS_DIR, out, err).Run(options),
                  app::GameApp::EXIT_BAD_DATA);
        EXPECT_NE(err.str().find("carfactory: " + row.message), std::string::npos) << err.str();
    }
}

}  // namespace

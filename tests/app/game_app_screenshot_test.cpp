// Screenshot runs of the whole game, in-process: the scene runs headless up to the asked time,
// that frame is drawn offscreen and written as a PNG of the asked size.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_app.h"
#include "engine/input/screen.h"
#include "tests/fixtures/temp_folder.h"

namespace {

// Each test runs the app once, so the streams are read as they are, with no clearing between runs.
class GameAppScreenshotTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Screen::Reset(); }

    int Run(const app::RunOptions& options) {
        return app::GameApp(CARFACTORY_ASSETS_DIR, out, err).Run(options);
    }

    fixtures::TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(GameAppScreenshotTest, WritesThePngOfTheFrameAtTheAskedTime) {
    app::RunOptions options;
    options.headless = true;
    options.screenshotPath = (folder.Path() / "shot.png").string();
    // Frame 30 at 0.5 s means 60 frames for each second of game time.
    options.screenshotAt = 0.5;
    options.width = 108;
    options.height = 192;
    ASSERT_EQ(Run(options), app::GameApp::EXIT_OK) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_NE(out.str().find("shot.png (108x192), frame 30 at 0.50 s of game time"),
              std::string::npos)
        << out.str();

    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for four bytes a pixel whatever the file holds; channels receives the
    // file's own count and plays no part in the stride.
    stbi_uc* pixels = stbi_load(options.screenshotPath.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, 108);
    EXPECT_EQ(height, 192);
    // Something was drawn: the frame is not one flat colour.
    bool varied = false;
    // Compares each pixel's red, green and blue with the first pixel's, from the second pixel on,
    // and stops at the first difference. Alpha is left out.
    for (int i = 4; i < width * height * 4 && !varied; i += 4) {
        varied = pixels[i] != pixels[0] || pixels[i + 1] != pixels[1] || pixels[i + 2] != pixels[2];
    }
    // The checks after the load are EXPECT rather than ASSERT, since an early return would skip
    // the free.
    EXPECT_TRUE(varied);
    stbi_image_free(pixels);
    // The screenshot is the only thing created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(GameAppScreenshotTest, AMissingFolderIsRefusedBeforeAnythingRuns) {
    app::RunOptions options;
    options.screenshotPath = (folder.Path() / "missing" / "shot.png").string();
    // The folder "missing" is never made here. The empty output and the still empty folder below
    // show that the run neither started nor created it.
    EXPECT_EQ(Run(options), app::GameApp::EXIT_USAGE);
    EXPECT_NE(err.str().find(options.screenshotPath), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("does not exist"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST_F(GameAppScreenshotTest, ABrokenSceneWritesNoScreenshot) {
    const std::filesystem::path scene = folder.Path() / "broken.json";
    { std::ofstream(scene) << "{ not json"; }
    app::RunOptions options;
    options.scenePath = scene.string();
    options.screenshotPath = (folder.Path() / "shot.png").string();
    options.width = 16;
    options.height = 16;
    // The screenshot's folder exists, so the refusal comes from the scene's content: bad data, not
    // wrong usage.
    EXPECT_EQ(Run(options), app::GameApp::EXIT_BAD_DATA);
    EXPECT_NE(err.str().find(scene.string()), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(options.screenshotPath));
}

}  // namespace

// Screenshots written as PNG and read back with stb_image.
#include "engine/window/png_file.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <vector>

#include "tests/fixtures/temp_folder.h"

namespace {

TEST(PngFileTest, WritesTheRowsTopFirstAndReadsBackExactly) {
    fixtures::TempFolder folder;
    constexpr int WIDTH = 3;
    constexpr int HEIGHT = 2;
    // GL order: the bottom row first. Every byte differs, so a swapped channel or row shows.
    std::vector<uint8_t> rgba(WIDTH * HEIGHT * 4);
    for (size_t i = 0; i < rgba.size(); ++i) {
        // The largest value is 10 * 23 + 1 = 231, so nothing wraps around in a byte and no value
        // occurs twice.
        rgba[i] = static_cast<uint8_t>(10 * i + 1);
    }
    const std::filesystem::path path = folder.Path() / "shot.png";
    std::string error;
    ASSERT_TRUE(engine::WritePng(path, WIDTH, HEIGHT, rgba, error)) << error;

    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four channels in the result, while channels reports what the file
    // itself holds. Checking it for 4 shows that the alpha was really stored.
    stbi_uc* read = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(read, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, WIDTH);
    EXPECT_EQ(height, HEIGHT);
    EXPECT_EQ(channels, 4);
    const size_t row = WIDTH * 4;
    for (int y = 0; y < HEIGHT; ++y) {
        for (size_t x = 0; x < row; ++x) {
            // PNG rows run from the top, so row 0 must equal the last row given: its first byte is
            // rgba[12], which is 121.
            EXPECT_EQ(read[y * row + x], rgba[(HEIGHT - 1 - y) * row + x])
                << "png row " << y << " byte " << x;
        }
    }
    stbi_image_free(read);
    // Only the file itself was made.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(PngFileTest, FailuresNameThePathAndCreateNothing) {
    fixtures::TempFolder folder;
    // Four bytes are exactly one RGBA pixel. They fit the 1x1 cases, so those fail because of
    // their path; 2x1 would need eight bytes.
    const std::vector<uint8_t> pixel(4, 255);
    struct Case {
        const char* name;
        std::filesystem::path path;
        int width;
        int height;
        const char* reason;
    };
    const Case cases[] = {
        {"missing folder", folder.Path() / "no" / "shot.png", 1, 1, "No such file"},
        {"path is a folder", folder.Path(), 1, 1, "cannot write"},
        {"size does not match the pixels", folder.Path() / "a.png", 2, 1, "2x1 RGBA"},
        {"empty size", folder.Path() / "b.png", 0, 0, "0x0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh string for each case, so an earlier message cannot satisfy the checks.
        std::string error;
        EXPECT_FALSE(engine::WritePng(c.path, c.width, c.height, pixel, error));
        EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Neither a partial image nor the missing "no" folder may be left behind.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace

// A folder among the material files, named like one ("materials/odd.json/"): a file stream opened
// it and the read threw std::ios_base::failure through LoadFile, which ended the program at the
// first scene load. It must be a fault like any unreadable file: one error, nothing added, and the
// other files still load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/material_library.h"
#include "tests/engine/render/render_log_capture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(MaterialLibraryFolderTest, AFolderNamedLikeAMaterialFileIsAFault) {
    fixtures::TempFolder assets;
    fs::create_directories(assets.Path() / "materials" / "odd.json");
    std::ofstream(assets.Path() / "materials" / "paint.json")
        << R"({"materials": [{"name": "Paint", "color": [1, 0, 0, 1]}]})";
    render_test::LogCapture log;
    engine::MaterialLibrary library(assets.Path());

    EXPECT_EQ(library.LoadFolder(), 1);
    EXPECT_NE(library.Find("Paint"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("materials/odd.json"), std::string::npos) << log.Lines()[0];
}

}  // namespace

// Scene files the fuzzer (fuzz/template_fuzzer.cpp) turned up, kept in fixtures/: each must be
// refused with a message naming the file, leaving the scene empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/runtime/engine.h"
#include "engine/runtime/engine_components.h"
#include "tests/fixtures/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A template path that names a folder: a file stream opened it, the read threw
// std::ios_base::failure through the load, and the program ended.
TEST(SceneLoaderFuzzedTest, ATemplatePathNamingAFolderIsAFault) {
    fixtures::TempFolder assets;
    fs::create_directories(assets.Path() / "templates");
    fs::create_directories(assets.Path() / "scenes");
    const fs::path scene = assets.Path() / "scenes" / "template_is_a_folder.json";
    fs::copy_file(fs::path(__FILE__).parent_path() / "fixtures" / "template_is_a_folder.json",
                  scene);
    engine::Engine engine(assets.Path());
    engine::RegisterEngineComponents(engine.Registry());

    const engine::LoadResult result = engine.LoadScene(scene);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error.rfind(scene.generic_string() + ": ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find("templates"), std::string::npos) << result.error;
    EXPECT_EQ(engine.GetScene().RootCount(), 0u);
}

}  // namespace

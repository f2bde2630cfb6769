// Animation files the fuzzer (fuzz/animation_fuzzer.cpp) turned up, kept in fixtures/: each must
// be refused with a message naming the file, and refused again on the next request.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/animation/animation_library.h"
#include "tests/fixtures/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A number too large for a double: the JSON parser throws out_of_range for it, not a
// parse_error, and the program once ended.
TEST(AnimationLibraryFuzzedTest, ANumberTooLargeForADoubleIsAFault) {
    fixtures::TempFolder assets;
    fs::create_directories(assets.Path() / "animations");
    fs::copy_file(fs::path(__FILE__).parent_path() / "fixtures" / "number_overflow.json",
                  assets.Path() / "animations" / "number_overflow.json");
    engine::AnimationLibrary library(assets.Path());
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        EXPECT_EQ(library.GetClip("animations/number_overflow.json#Grow", error), nullptr);
        EXPECT_EQ(error.rfind("animations/number_overflow.json: ", 0), 0u) << error;
    }
}

}  // namespace

// Preferences files the fuzzer (fuzz/preferences_fuzzer.cpp) turned up, kept in fixtures/: the
// store must open each as an unreadable file, moved aside intact, and go on saving changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/preferences.h"
#include "tests/engine/platform/file_bytes.h"
#include "tests/engine/platform/log_capture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform_test::ReadBytes;

// A number too large for a double: the JSON parser throws out_of_range for it, not a
// parse_error, and the program once ended at every start.
TEST(PreferencesFuzzedTest, ANumberTooLargeForADoubleIsAnUnreadableFile) {
    const fs::path fixture = fs::path(__FILE__).parent_path() / "fixtures" / "number_overflow.json";
    const std::string original = ReadBytes(fixture);
    ASSERT_FALSE(original.empty());
    fixtures::TempFolder folder;
    const fs::path file = folder.Path() / "preferences.json";
    fs::copy_file(fixture, file);
    platform_test::LogCapture log;

    engine::Preferences store(file);
    EXPECT_FALSE(store.HasKey("language"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find(file.string()), std::string::npos) << log.Lines()[0].text;

    EXPECT_TRUE(store.SetString("language", "de"));
    EXPECT_EQ(engine::Preferences(file).GetString("language"), "de");
    int keptIntact = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
        keptIntact += entry.path() != file && ReadBytes(entry.path()) == original ? 1 : 0;
    }
    EXPECT_EQ(keptIntact, 1) << "the damaged file is not beside the new one, byte for byte";
}

}  // namespace

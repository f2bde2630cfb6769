// A scene file with a number too large for a double (fixtures/number_overflow.json): the scene
// loader refuses it with a message, and so must the formatter behind `carfactory --format-data`.
// The JSON parser throws out_of_range for such a number, not a parse_error, and the tool once
// ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/data/component_registry.h"
#include "engine/data/data_formatter.h"

namespace {

TEST(DataFormatterOverflowTest, ANumberTooLargeForADoubleIsAnError) {
    const std::filesystem::path file =
        std::filesystem::path(__FILE__).parent_path() / "fixtures" / "number_overflow.json";
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    engine::ComponentRegistry registry;
    engine::DataFormatter formatter(registry);
    std::string out;
    std::string error;
    EXPECT_FALSE(formatter.Format(text, out, error));
    EXPECT_NE(error.find("1e999"), std::string::npos) << error;
}

}  // namespace

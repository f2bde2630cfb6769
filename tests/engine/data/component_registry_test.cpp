// The registry hands out one type per name and refuses a second type under a taken name.
#include <gtest/gtest.h>

#include "engine/data/component_registry.h"
#include "tests/engine/data/data_test_components.h"

namespace {

// Another class that claims the name "Probe".
class ImpostorProbe : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "Probe";
};

TEST(ComponentRegistryTest, OneTypePerName) {
    engine::ComponentRegistry registry;
    registry.Register<data_test::Probe>();
    registry.Register<data_test::Probe>();
    EXPECT_EQ(registry.Find("Probe"), &engine::ComponentTypeOf<data_test::Probe>());
    EXPECT_EQ(registry.Find("probe"), nullptr) << "names are case-sensitive";
    EXPECT_DEBUG_DEATH(registry.Register<ImpostorProbe>(), "share a TYPE_NAME");
    EXPECT_EQ(registry.Find("Probe"), &engine::ComponentTypeOf<data_test::Probe>());
}

}  // namespace

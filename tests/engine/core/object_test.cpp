#include "engine/core/object.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Target : engine::Object {
    int value = 7;
};

TEST(ObjectDeathTest, DereferencingAnEmptyRefStopsWithTheTypesName) {
    auto target = std::make_unique<Target>();
    const engine::Ref<Target> ref(*target);
    EXPECT_EQ(ref->value, 7);
    target.reset();
    EXPECT_EQ(ref.Get(), nullptr) << "Get stays the nullable access";
    EXPECT_DEATH((void)ref->value, "Ref<.*Target> dereferenced while empty");
    EXPECT_DEATH((void)*engine::Ref<Target>(), "Ref<.*Target> dereferenced while empty");
}

}  // namespace

#include "engine/core/object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Target : engine::Object {
    int value = 7;
};

// Each round destroys an object and makes a new one, which takes exactly the slot just freed:
// every reference kept from an earlier round must stay empty, however often the slot turns over.
TEST(ObjectTest, ReferencesToADestroyedObjectNeverReachTheObjectThatReusesItsSlot) {
    auto target = std::make_unique<Target>();
    std::vector<engine::Ref<Target>> earlier;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const engine::Ref<Target> ref(*target);
        const engine::ObjectId id = target->Id();
        target.reset();
        EXPECT_FALSE(ref.IsAlive());
        target = std::make_unique<Target>();
        ASSERT_EQ(target->Id().index, id.index) << "the new object takes the freed slot";
        EXPECT_NE(target->Id().generation, id.generation);
        EXPECT_EQ(ref.Get(), nullptr);
        EXPECT_EQ(engine::Object::Resolve(id), nullptr);
        earlier.push_back(ref);
        for (const engine::Ref<Target>& old : earlier) {
            EXPECT_FALSE(old) << "a reference from an earlier round";
        }
        EXPECT_EQ(engine::Ref<Target>(*target).Get(), target.get());
    }
}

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

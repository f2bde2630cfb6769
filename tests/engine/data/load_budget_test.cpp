// The budget of one load: each limit holds on its own, exactly at its value, and a refused
// charge adds nothing.
#include "engine/data/load_budget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/data_limits.h"

namespace {

using engine::DataLimits;
using engine::LoadBudget;
using ::testing::HasSubstr;

TEST(LoadBudgetTest, EachLimitHoldsExactlyAtItsValue) {
    // Each row first spends `atLimit`, then tries `oneMore` on the same budget. In the last row 1
    // + ~size_t{0} wraps round to 0, so a check on the plain sum would see a tiny total and accept
    // it.
    const struct {
        const char* what;
        LoadBudget::Cost atLimit;
        LoadBudget::Cost oneMore;
        const char* fault;
    } rows[] = {
        {"nodes", {DataLimits::MAX_LOAD_NODES, 0, 0}, {1, 0, 0}, "more than 1048576 nodes"},
        {"components",
         {0, DataLimits::MAX_LOAD_COMPONENTS, 0},
         {0, 1, 0},
         "more than 4194304 components"},
        {"bytes",
         {0, 0, DataLimits::MAX_LOAD_BYTES},
         {0, 0, 1},
         "more than 256 MB of authored data"},
        {"a cost that would wrap around",
         {0, 0, 1},
         {0, 0, ~size_t{0}},
         "more than 256 MB of authored data"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        LoadBudget budget;
        std::string fault;
        // Landing exactly on a limit is allowed; only going past it is refused.
        ASSERT_TRUE(budget.Charge(row.atLimit, fault)) << fault;
        EXPECT_FALSE(budget.Charge(row.oneMore, fault));
        EXPECT_THAT(fault, HasSubstr(row.fault));
        EXPECT_THAT(fault, HasSubstr("in one load (counting every template copy"));
        // The refused charge must leave the totals at the first charge in all three counters, not
        // just in the one that overflowed.
        EXPECT_EQ(budget.Spent().nodes, row.atLimit.nodes);
        EXPECT_EQ(budget.Spent().components, row.atLimit.components);
        EXPECT_EQ(budget.Spent().bytes, row.atLimit.bytes);
    }
}

}  // namespace
